// A panel file edited by hand, opened on the real main window and written to the panel
// simulator: every value its setting cannot take is put back with a word or refuses the file,
// and none reaches the panel; a file that cannot be opened leaves the project on screen.
#include <QDockWidget>
#include <cerrno>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QRegularExpression>

#include "comm/session/vexosessionmanager.h"
#include "foundation/files/savefile.h"
#include "foundation/files/savestring.h"
#include "model/properties/project/propproject.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propvexopanel.h"
#include "sessionwindows.h"
#include "ui/commwindows/commstatusform.h"
#include "wire/vexo/vexobasecommunication.h"

namespace {

// A disk that takes no byte.
ssize_t failEveryWrite(int, const void*, size_t) {
  errno = EIO;
  return -1;
}

class HandEditedPanel : public VexoPanelWindow {
 protected:
  explicit HandEditedPanel(TAuthority user = TAuthority::Administrator)
      : VexoPanelWindow("Edited", {"PANEL1"}, true, user) {}

  QString file() const {
    return VexoFiles().ProjectVersionPath("Edited", ShellProject::kVersion) + "PANEL1.XML";
  }
  // Leaves the panel (which saves it), changes the first match of each pattern in its file to
  // the text given, and selects the panel again; the messages start afresh.
  void reopenEdited(const std::vector<std::pair<const char*, const char*>>& edits) {
    shell.selectRoot();
    ASSERT_EQ(form().Panel(), nullptr);
    QFile in(file());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(in.readAll());
    in.close();
    for (const auto& [pattern, replacement] : edits) {
      const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
      ASSERT_TRUE(match.hasMatch()) << pattern;
      text.replace(match.capturedStart(1), match.capturedLength(1), replacement);
    }
    ASSERT_TRUE(SaveStringToFile(file(), text.toLatin1()));
    shell.messages.shown.clear();
    shell.messages.kinds.clear();
    shell.tree().setCurrentItem(shell.node("PANEL1"));
  }
  void press(const char* name) {
    auto* target = form().findChild<QPushButton*>(name);
    ASSERT_TRUE(target && target->isEnabled()) << name;
    QTest::mouseClick(target, Qt::LeftButton);
  }
  bool logged(const QString& line) { return GetCommStatusForm()->LogLines().contains(line); }
  bool writeToPanel() {
    press("btnConnect");
    if (!waitUntil([&] {
          return manager()->SMConnectionStatus() == TConnectionStatusType::ctConnected;
        }))
      return false;
    CurrentVexoLink()->SetReplyTimeOut(2000);
    press("btnWriteToPanel");
    return waitUntil([&] { return logged("Write to panel complete"); }, 30000);
  }
  QString shown() const { return shell.messages.shown.join('\n'); }

  ModalScript windows{{}};
};

// One row per kind of setting: an enumeration of the panel and of a device, a time of day, the
// octet of a dotted address and an integer with limits. All are in the file at once: one open,
// one box naming each, one write that sends none of them.
TEST_F(HandEditedPanel, ValuesTheirSettingsCannotTakeArePutBackWithAWordAndNeverSent) {
  ASSERT_TRUE(panel()->AddDevice(1, 12, TDeviceModel::Drosk_PS, true, 1));
  const struct Row {
    const char* what;
    const char* pattern;      // captures the stored text to replace
    const char* stored;       // what the hand put there
    const char* said;         // the line of the box, after "PANEL1.XML: "
    int recordByte;           // the panel record's byte that carries it, or -1
    int sentMax;              // the most that byte may carry
  } rows[] = {
      {"list", R"re(ACFailDelay="([^"]*)")re", "99_hours",
       "PANEL: AC Fail Delay \"sa99_hours\" is not one of its values; set to", 46, 15},
      {"time", R"re(DayStart="([^"]*)")re", "25:99",
       "PANEL: Day Start \"25:99\" is not one of its values; set to", 48, 0x23},
      {"address octet", R"re(Gateway="([^".]*))re", "300",
       "PANEL: Gateway \"300\" is not between 0 and 255; set to \"255\"", 84, 255},
      {"integer range", R"re(DSTStartHour="([^"]*)")re", "99",
       "PANEL: DST Start Hour \"99\" is not between 0 and 23; set to \"23\"", 93, 23},
      {"device list", R"re(<Detector\b[^>]*\sSensitivity="([^"]*)")re", "Bogus",
       "detector at loop 1 address 12: Sensitivity \"sgBogus\" is not one of its values; set to",
       -1, 0},
      // Sent as 0 when left so: an empty value and an address short of a number.
      {"empty integer", R"re(DSTEndHour="([^"]*)")re", "",
       "PANEL: DST End Hour \"\" is not one of its values; set to", -1, 0},
      {"short address", R"re(SubNetMask="([^"]*)")re", "255.255",
       "PANEL: Subnet Mask \"255.255\" is not a whole address; set to \"255.255.255.0\"", -1,
       0},
  };
  std::vector<std::pair<const char*, const char*>> edits;
  for (const Row& row : rows) edits.emplace_back(row.pattern, row.stored);
  reopenEdited(edits);
  ASSERT_TRUE(panel()) << shown().toStdString();
  ASSERT_EQ(shell.messages.kinds.size(), 1u) << shown().toStdString();
  EXPECT_EQ(shell.messages.kinds[0], Prompt::Kind::Warning);
  EXPECT_TRUE(shown().contains("They were put back as follows and are saved so:\n"))
      << shown().toStdString();
  for (const Row& row : rows)
    EXPECT_TRUE(shown().contains(QStringLiteral("PANEL1.XML: ") + row.said))
        << row.what << "\n" << shown().toStdString();
  // What the window shows is what the file now holds, and a value its setting takes.
  EXPECT_LE(int(panel()->PropPanel()->DST_Start_Hour()), 23);
  EXPECT_EQ(panel()->PropPanel()->Gateway1(), 255);
  const QString day = panel()->PropPanel()->Day_Start();
  EXPECT_TRUE(QRegularExpression("^([01][0-9]|2[0-3]):[0-5][0-9]$").match(day).hasMatch())
      << day.toStdString();

  ASSERT_TRUE(writeToPanel()) << shown().toStdString();
  ASSERT_TRUE(simulator.panel.hasRecord(0, 0, 0));
  const QByteArray record = simulator.panel.record(0, 0, 0);
  for (const Row& row : rows) {
    if (row.recordByte < 0) continue;
    EXPECT_LE(quint8(record[row.recordByte]), row.sentMax) << row.what;
  }
  // The time went as a time of the day: valid BCD digits.
  EXPECT_EQ(QString("%1:%2").arg(quint8(record[48]), 2, 16, QChar('0')).arg(quint8(record[49]), 2,
                                                                             16, QChar('0')),
            day);
  // The saved file holds the put-back values.
  shell.selectRoot();
  QFile saved(file());
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  for (const char* gone : {"99_hours", "25:99", "300.", "Bogus", "DSTStartHour=\"99\"",
                           "DSTEndHour=\"\"", "SubNetMask=\"255.255\""})
    EXPECT_FALSE(bytes.contains(gone)) << gone;
}

// An address short of a number, left empty or not made of numbers, in any group that holds
// one: said in the box naming the value, and put back whole as a new panel holds it, never
// left for a write to fill with zeros unseen (and then connect to).
TEST_F(HandEditedPanel, AShortOrEmptyAddressIsPutBackWithAWordInEveryGroupThatHoldsOne) {
  const struct Row {
    const char* what;
    const char* pattern;
    const char* stored;
    const char* said;  // in the box
    const char* putBack;
  } rows[] = {
      {"panel, short", R"re(<VexoPanel\b[^>]*\sIP="([^"]*)")re", "1.2.3",
       "PANEL1.XML: PANEL: IP \"1.2.3\" is not a whole address", "192.168.1.3"},
      {"panel, empty", R"re(<VexoPanel\b[^>]*\sIP="([^"]*)")re", "",
       "PANEL1.XML: PANEL: IP \"\" is not a whole address", "192.168.1.3"},
      {"panel, no numbers", R"re(<VexoPanel\b[^>]*\sGateway="([^"]*)")re", "a.b.c.d",
       "PANEL1.XML: PANEL: Gateway \"a.b.c.d\" is not a whole address", "0.0.0.0"},
      {"connection, short", R"re(<TCPIP\b[^>]*\sIP="([^"]*)")re", "1.2.3",
       "PANEL1.XML: TCPIP: IP \"1.2.3\" is not a whole address", "192.168.1.3"},
      {"connection, empty", R"re(<TCPIP\b[^>]*\sIP="([^"]*)")re", "",
       "PANEL1.XML: TCPIP: IP \"\" is not a whole address", "192.168.1.3"},
      {"IP account, short", R"re(<IPAccount\b[^>]*\sIP="([^"]*)")re", "10.1",
       "PANEL1.XML: IP Account 1: IP \"10.1\" is not a whole address", "192.168.1.254"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    reopenEdited({{row.pattern, row.stored}});
    ASSERT_TRUE(panel()) << shown().toStdString();
    ASSERT_EQ(shell.messages.kinds.size(), 1u) << shown().toStdString();
    EXPECT_TRUE(shown().contains(row.said)) << shown().toStdString();
    shell.selectRoot();
    QFile saved(file());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch match =
        QRegularExpression(row.pattern).match(QString::fromLatin1(saved.readAll()));
    ASSERT_TRUE(match.hasMatch());
    EXPECT_EQ(match.captured(1), row.putBack);
    EXPECT_TRUE(shown().contains(QStringLiteral("%1; set to \"%2\"").arg(row.said, row.putBack)))
        << shown().toStdString();
    shell.tree().setCurrentItem(shell.node("PANEL1"));
  }
}

// A device whose address the model has not, or whose address is gone, refuses the file: said
// once with the file, the element and the attribute; the project stays on screen with its tree
// and inspector, the panel unselected, and a later click on it says it again.
TEST_F(HandEditedPanel, AFileThatCannotBeOpenedIsNamedAndLeavesTheProjectShown) {
  ASSERT_TRUE(panel()->AddDevice(1, 12, TDeviceModel::Drosk_PS, true, 1));
  const struct {
    const char* replacement;
    const char* said;
  } rows[] = {
      {"Address=\"999\"",
       "PANEL1.XML: detector at loop 1: the Address attribute \"999\" is not an address of this "
       "model"},
      {"", "PANEL1.XML: detector at loop 1: the Address attribute is missing"},
  };
  QFile in(file());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.said);
    reopenEdited({{R"re(<Detector\b[^>]*\s(Address="[^"]*"))re", row.replacement}});
    EXPECT_EQ(form().Panel(), nullptr);
    ASSERT_TRUE(shell.messages.shown.contains(row.said)) << shown().toStdString();
    EXPECT_EQ(shell.messages.shown.size(), 2) << shown().toStdString();
    // Once the selection that asked for the panel has ended, the project's node is selected.
    ASSERT_TRUE(waitUntil([&] { return shell.tree().currentItem() == shell.root(); }));
    EXPECT_TRUE(form().findChild<QWidget*>("pnlProject")->isVisible());
    EXPECT_TRUE(shell.tree().isVisible());
    EXPECT_TRUE(form().findChild<QDockWidget*>("dockProperties")->isVisible());
    EXPECT_EQ(shell.messages.shown.size(), 2) << shown().toStdString();
    // Put right, the file opens.
    QFile fix(file());
    ASSERT_TRUE(fix.open(QIODevice::ReadOnly));
    QByteArray text = fix.readAll();
    fix.close();
    const QByteArray broken = row.replacement[0] ? QByteArray(row.replacement) : QByteArray();
    if (broken.isEmpty())
      text.replace("<Detector ", "<Detector Address=\"12\" ");
    else
      text.replace(broken, "Address=\"12\"");
    ASSERT_TRUE(SaveStringToFile(file(), text));
    shell.tree().setCurrentItem(shell.node("PANEL1"));
    ASSERT_TRUE(panel()) << shown().toStdString();
  }
}

// A loop count no setting can take is put back with a word to the loops that hold devices, and
// the panel then holds those loops, as a file holding that count would: their devices are
// shown, and a write sends them instead of deleting them on the panel. A count of more loops
// than the file holds refuses the file, naming the element and the attribute; a count of more
// loops than the model has (four on this two-loop model) is put back.
TEST_F(HandEditedPanel, ALoopCountPutBackKeepsTheDevicesOfTheLoopsItBuilds) {
  panel()->PropPanel()->SetPropValue("Number_of_Loops", "nl2");
  // The panel's own address and level 2 password are those the program calls and logs on
  // with, so that one write leaves the next one calling the simulator.
  TPropVexoPanel& own = *panel()->PropPanel();
  own.setIP1(127), own.setIP2(0), own.setIP3(0), own.setIP4(1);
  own.setLevel_2_Password(own.Password());
  ASSERT_TRUE(panel()->AddDevice(1, 12, TDeviceModel::Drosk_PS, true, 1));
  ASSERT_TRUE(panel()->AddDevice(2, 7, TDeviceModel::Drosk_PS, true, 1));
  simulator.panel.setLoops(2);
  const struct {
    const char* stored;
    bool opens;
    bool written;  // also written to the panel
  } rows[] = {{"-1", true, false}, {"Bogus", true, false}, {"0", true, true},
              {"4", true, true}, {"9", false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    reopenEdited({{R"re(NumberOfLoop="([^"]*)")re", row.stored}});
    if (!row.opens) {
      EXPECT_EQ(form().Panel(), nullptr);
      EXPECT_TRUE(shown().contains(QStringLiteral("PANEL1.XML: PANEL: the NumberOfLoop attribute "
                                                  "\"%1\"")
                                       .arg(row.stored)))
          << shown().toStdString();
      continue;
    }
    ASSERT_TRUE(panel()) << shown().toStdString();
    EXPECT_EQ(shell.messages.kinds.size(), 1u) << shown().toStdString();
    EXPECT_TRUE(shown().contains("PANEL1.XML: PANEL: Number of Loops")) << shown().toStdString();
    EXPECT_EQ(panel()->NumOfLoop(), 2);
    EXPECT_TRUE(panel()->FindDevice(1, 12)) << "the loop's device was not built";
    EXPECT_TRUE(panel()->FindDevice(2, 7)) << "the second loop's device was not built";
    if (row.written) {
      ASSERT_TRUE(writeToPanel()) << shown().toStdString();
      EXPECT_EQ(simulator.panel.configuredDevices(1).size(), 1) << shown().toStdString();
      EXPECT_EQ(simulator.panel.configuredDevices(2).size(), 1) << shown().toStdString();
      closeOpenSession(shell);
    }
  }
}

// An Operator's saves write nothing: the values are put back for what is shown and sent, and
// the box says the file keeps them (an administrator is told they are saved so, above).
class HandEditedPanelForAnOperator : public HandEditedPanel {
 protected:
  HandEditedPanelForAnOperator() : HandEditedPanel(TAuthority::auOperator) {}
};

TEST_F(HandEditedPanelForAnOperator, APutBackSaysTheFileKeepsWhatItHolds) {
  reopenEdited({{R"re(DSTStartHour="([^"]*)")re", "99"}});
  ASSERT_TRUE(panel()) << shown().toStdString();
  // The Operator may change a device loop group, which saves the whole panel: the box says so.
  EXPECT_TRUE(shown().contains("the file keeps them until you read from or write to the panel "
                               "or change a device loop group, or a user who may change values "
                               "opens it:\nPANEL1.XML: PANEL: DST Start Hour"))
      << shown().toStdString();
  EXPECT_FALSE(shown().contains("saved so")) << shown().toStdString();
  EXPECT_LE(int(panel()->PropPanel()->DST_Start_Hour()), 23);
  shell.selectRoot();
  const auto fileHolds = [this](const QByteArray& text) {
    QFile saved(file());
    return saved.open(QIODevice::ReadOnly) && saved.readAll().contains(text);
  };
  EXPECT_TRUE(fileHolds("DSTStartHour=\"99\""));

  // A loop group changed, his save writes the panel as it is shown, the value put back with it.
  shell.tree().setCurrentItem(shell.node("PANEL1"));
  ASSERT_TRUE(panel());
  auto* pages = form().findChild<QTabWidget*>("pcVexo");
  ASSERT_TRUE(pages);
  pages->setCurrentIndex(0);
  pages->setCurrentWidget(pages->findChild<QWidget*>("tsVexoDevices"));
  QCoreApplication::processEvents();
  auto* classA = form().findChild<QRadioButton*>("rbVexoLoop1ClassA");
  auto* classB = form().findChild<QRadioButton*>("rbVexoLoop1ClassB");
  ASSERT_TRUE(classA && classB && classA->isEnabled());
  QRadioButton* other = classA->isChecked() ? classB : classA;
  QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(6, other->height() / 2));
  shell.selectRoot();
  EXPECT_FALSE(fileHolds("DSTStartHour=\"99\""));
  EXPECT_TRUE(fileHolds("DSTStartHour=\"23\""));
}

// A save that fails is said once, naming every file it could not write: the panel's files in
// one box, and the project's own file at exit, whose unsaved edit would be lost without a word.
TEST_F(HandEditedPanel, EveryFailedSaveIsSaidOnceNamingEachFile) {
  const QString folder = VexoFiles().ProjectVersionPath("Edited", ShellProject::kVersion);
  panel()->PropPanel()->setDST_Start_Hour(3);  // something to save
  shell.messages.shown.clear();
  const SaveFileCalls saved = saveFileCalls();
  saveFileCalls() = {failEveryWrite, ::fsync};
  shell.selectRoot();
  ASSERT_EQ(shell.messages.shown.size(), 1) << shown().toStdString();
  EXPECT_EQ(shell.messages.kinds[0], Prompt::Kind::Error);
  for (const char* ext : {".XML", ".ACT", ".DIA"})
    EXPECT_TRUE(shown().contains("\"" + folder + "PANEL1" + ext + "\"")) << ext << "\n"
                                                                       << shown().toStdString();

  // The project edited, then the program ends with its file unwritable.
  shell.project().setContact_Name("Someone New");
  shell.messages.shown.clear();
  shell.messages.kinds.clear();
  shell.form.reset();
  saveFileCalls() = saved;
  ASSERT_EQ(shell.messages.kinds.size(), 1u) << shown().toStdString();
  EXPECT_EQ(shell.messages.kinds[0], Prompt::Kind::Error);
  EXPECT_TRUE(shell.messages.shown[0].startsWith("Cannot save project\n"));
  EXPECT_TRUE(shown().contains(
      "\"" + VexoFiles().ProjFileName("Edited", ShellProject::kVersion) + "\""))
      << shown().toStdString();
}

// The project is saved at every node the user moves to: a save that fails there is said, with
// the project's file, once while it goes on failing (not at every node), and again once a save
// that succeeded fails anew. The edit stays in memory and reaches the file when it can.
TEST_F(HandEditedPanel, AProjectSaveThatFailsWhileMovingBetweenNodesIsSaidOncePerFailing) {
  const QString projectFile = VexoFiles().ProjFileName("Edited", ShellProject::kVersion);
  const auto projectBoxes = [&] {
    drainEvents();
    int boxes = 0;
    for (const QString& text : shell.messages.shown)
      if (text.startsWith("Cannot save project\n") && text.contains("\"" + projectFile + "\""))
        ++boxes;
    return boxes;
  };
  const SaveFileCalls saved = saveFileCalls();
  const auto moveAround = [&] {
    shell.tree().setCurrentItem(shell.node("PANEL1"));
    drainEvents();
    shell.selectRoot();
    drainEvents();
  };

  shell.messages.shown.clear();
  shell.project().setContact_Name("Someone New");
  saveFileCalls() = {failEveryWrite, ::fsync};
  moveAround();
  EXPECT_EQ(projectBoxes(), 1) << shown().toStdString();
  moveAround();
  EXPECT_EQ(projectBoxes(), 1) << "said again while still failing:\n" << shown().toStdString();

  // The disk takes bytes again: the edit kept in memory reaches the file, without a word.
  saveFileCalls() = saved;
  moveAround();
  EXPECT_EQ(projectBoxes(), 1) << shown().toStdString();
  QFile stored(projectFile);
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_TRUE(stored.readAll().contains("Someone New"));
  stored.close();

  // A new edit whose save fails is said anew.
  shell.project().setContact_Name("Someone Else");
  saveFileCalls() = {failEveryWrite, ::fsync};
  moveAround();
  saveFileCalls() = saved;
  EXPECT_EQ(projectBoxes(), 2) << shown().toStdString();
}

}  // namespace
