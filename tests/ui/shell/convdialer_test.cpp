// The dialer commands of the conventional panels through the real main window, against the
// conventional panel simulator on a pseudo-terminal used as a direct serial port, or run as a
// program of its own behind its simulated modem: both families in one run, a line that fails,
// and leaving or deleting while a slow panel is being read.
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QLabel>
#include <QStatusBar>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "comm/conventional/communication.h"
#include "comm/conventional/convpanellink.h"
#include "comm/conventional/maps/convmemmap.h"
#include "comm/convfakes.h"
#include "foundation/settings/inifile.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/createconvpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/properties/conv/propstatus.h"
#include "convline.h"
#include "projectfixture.h"
#include "reports/frame/reportpreview.h"
#include "sessionwindows.h"
#include "sim/convsimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "sim/simprogram.h"
#include "ui/commwindows/formcommunication.h"
#include "ui/editors/objectinspectorform.h"
#include "model/properties/users/users.h"
#include "ui/shell/comportform.h"
#include "ui/widgets/mavrospinedit.h"
#include "ui/shell/frontpages/convpictures.h"
#include "ui/shell/serialportchooser.h"
#include "wire/linkfakes.h"
#include "wire/modem/modemline.h"

namespace {

class ConvDialer : public ::testing::Test {
 protected:
  void SetUp() override {
    shell.newProject("Road");
    shell.addPanel("KORR", TPanelType::Korr502);
    LinkToConvSimulator(shell, simulator);
  }

  TKorrPanel* select(QTreeWidgetItem* node) { return SelectKorrPanel(shell, node); }
  void pick(const char* name) {
    QAction* item = shell.window().Item(QLatin1String(name));
    ASSERT_TRUE(item && item->isEnabled()) << name;
    item->trigger();
  }
  // Starts the command of a menu item with the panel's replies held back from the first one:
  // until releaseHeld the command is under way for certain, however slowly the test's own
  // steps run on a loaded machine. The link waits for the held reply as long as it takes.
  [[nodiscard]] bool pickHeld(const char* name) {
    TCommunication* link = shell.window().Communication();
    timeOutBeforeHold_ = link->ReplyTimeOut();
    link->SetReplyTimeOut(kHeldReplyTimeOutMs);
    simulator.holdReplies();
    pick(name);
    return waitUntil([&] { return simulator.replyHeld(); }, 30000);
  }
  void releaseHeld() {
    shell.window().Communication()->SetReplyTimeOut(timeOutBeforeHold_);
    simulator.releaseReplies();
  }

  // A whole read, its difference report closed and the overwrite answered No.
  void readAnsweringNo() {
    shell.messages.answer = Prompt::No;
    ModalScript previews({[](QDialog* d) { d->reject(); }});
    pick("mnuReadPanelDialer");
    ASSERT_TRUE(waitUntil([&] {
      return shell.messages.shown.contains("Overwrite CU data with panel data?");
    }, 30000)) << shell.messages.shown.join('|').toStdString();
    drainEvents();
  }

  // Longer than any step of a test on a loaded machine.
  static constexpr int kHeldReplyTimeOutMs = 120000;

  ShellProject shell{TChannel::Vexo_Mavro};
  ConvSimulator simulator;
  int timeOutBeforeHold_ = 0;
};

TEST_F(ConvDialer, AWriteOverTheDirectPortDialsWithoutANumberAndSelectsThePanelAgain) {
  QTreeWidgetItem* panelNode = shell.node("KORR");
  ASSERT_TRUE(panelNode);
  // A node inside the panel is selected when the write starts.
  ASSERT_GT(panelNode->childCount(), 0);
  TKorrPanel* korr = select(panelNode->child(0));
  ASSERT_TRUE(korr);
  ASSERT_FALSE(shell.window().Communication()->PhoneNumExists());
  pick("mnuWritePanelDialer");
  EXPECT_TRUE(shell.window().FormCommunication()->isVisible());
  // The write reaches the panel, and the rebuilt tree selects the written panel's node.
  ASSERT_TRUE(waitUntil([&] {
    QTreeWidgetItem* current = shell.tree().currentItem();
    return current && current->text(0) == "KORR" && IsPanelKind(NodeKind(current));
  }, 30000)) << shell.messages.shown.join('|').toStdString();
  EXPECT_TRUE(std::any_of(simulator.requests().begin(), simulator.requests().end(),
                          [](const ConvSimRequest& r) { return r.command == 0x83; }));
  EXPECT_FALSE(shell.window().ShownPage()->isHidden());
}

TEST_F(ConvDialer, AReadAnsweredNoKeepsTheProjectButTheVersionsAndRemoteModules) {
  TKorrPanel* korr = select(shell.node("KORR"));
  ASSERT_TRUE(korr);
  // The panel differs from the project in its versions and its remote modules.
  simulator.panel.modules = {0xFF, 0xFF};
  // The difference report the read shows first is closed as the user closes it.
  readAnsweringNo();

  korr = dynamic_cast<TKorrPanel*>(shell.window().Panel());
  ASSERT_TRUE(korr);
  const QString org = VexoFiles().OrigPanelFileName("KORR");
  std::unique_ptr<TPanelBase> before = CreateConvPanel(TPanelType::Korr502);
  ASSERT_TRUE(before->OpenPanel(org));
  before->Initialize();
  auto* original = dynamic_cast<TKorrPanel*>(before.get());
  ASSERT_TRUE(original);
  const QStringList kept = {"Version", "Revision_Level", "Dialer_Version"};
  for (const QString& name : korr->PropPanel()->GetAllPropNames()) {
    if (kept.contains(name)) continue;
    EXPECT_EQ(korr->PropPanel()->GetPropValue(name), original->PropPanel()->GetPropValue(name))
        << name.toStdString();
  }
  EXPECT_EQ(korr->PropPanel()->GetPropValue("Version"), "01.0A.23");
  EXPECT_NE(original->PropPanel()->GetPropValue("Version"), "01.0A.23");
  int differing = 0;
  for (const QString& name : korr->PropRemoteModule()->GetAllPropNames())
    differing += korr->PropRemoteModule()->GetPropValue(name) !=
                 original->PropRemoteModule()->GetPropValue(name);
  EXPECT_GT(differing, 0);
  // The panel's objects write back again.
  EXPECT_TRUE(korr->PropPanel()->EnableUpdate);
  // The inspector, put away for the call, shows the panel node's objects read.
  EXPECT_TRUE(shell.window().findChild<QDockWidget*>("dockProperties")->isVisible());
  EXPECT_EQ(shell.window().ObjectInspector()->Prop(), korr->PropPanel());
}

// A read whose panel block holds what no setting takes (Auto Signal Silence 31 where 0 to 30
// are values): taken into the project, it is put back with a word, as a file's would be.
TEST_F(ConvDialer, AReadTakenInPutsBackWhatNoSettingTakesWithAWord) {
  ASSERT_TRUE(select(shell.node("KORR")));
  simulator.panel.setMemory(0, 1, QByteArray(1, '\x1F'));
  shell.messages.answer = Prompt::Yes;
  ModalScript previews({[](QDialog* d) { d->reject(); }});
  pick("mnuReadPanelDialer");
  ASSERT_TRUE(waitUntil([&] {
    return shell.messages.shown.contains("Overwrite CU data with panel data?") &&
           !shell.window().Communication()->OperationOpen();
  }, 30000)) << shell.messages.shown.join('|').toStdString();
  drainEvents();
  const QString said = shell.messages.shown.join('\n');
  EXPECT_TRUE(said.contains("KORR.XML: PANEL: Auto Signal Silence \"31\" is not between 0 and 30; "
                            "set to \"30\""))
      << said.toStdString();
  auto* korr = dynamic_cast<TKorrPanel*>(shell.window().Panel());
  ASSERT_TRUE(korr);
  EXPECT_EQ(korr->PropPanel()->GetPropValue("Auto_NAC_Silence"), "30");
}

TEST_F(ConvDialer, AnUploadEndsInItsReportAndLogsIt) {
  ASSERT_TRUE(select(shell.node("KORR")));
  simulator.panel.history = {ConvSimPanel::historyRecord(6, 1, 24, 8, 30, true, 22, 4, 1, 1)};
  struct Case {
    const char* item;
    const char* activity;
  };
  const Case cases[] = {
      {"mnuReadPanelHistory", "History Report: Road\\KORR"},
      {"mnuReadPanelStatus", "Status Report: Road\\KORR"},
  };
  for (const Case& c : cases) {
    int previews = 0;
    ModalScript script({[&](QDialog* dialog) {
      previews += dynamic_cast<ReportPreview*>(dialog) != nullptr;
      dialog->reject();
    }});
    pick(c.item);
    ASSERT_TRUE(waitUntil([&] { return previews == 1; }, 30000))
        << c.item << shell.messages.shown.join('|').toStdString();
    drainEvents();
    EXPECT_EQ(activityTexts(shell.project()).first(), c.activity);
    // The communication window shows again, the upload's event is let go.
    EXPECT_TRUE(shell.window().FormCommunication()->isVisible()) << c.item;
    EXPECT_FALSE(shell.window().Communication()->OnUpLoad) << c.item;
  }
}

// Leaving the program while a slow panel is being read: the user is asked, the read stops and
// nothing of it comes back after the window has gone.
TEST_F(ConvDialer, ExitDuringAReadAsksStopsTheReadAndBringsNothingBack) {
  shell.show();
  ASSERT_TRUE(select(shell.node("KORR")));
  simulator.byteDelayMs = 5;
  ModalScript previews({});
  TCommunication* link = shell.window().Communication();
  pick("mnuReadPanelDialer");
  ASSERT_TRUE(waitUntil([&] { return link->CommandInFlight() == ConvStep::PanelRead; }, 30000));
  const QString question = "An operation with the panel is under way. Stop it and exit?";

  // Answered No: nothing stops, the window stays.
  shell.messages.answer = Prompt::No;
  pick("mnuExit");
  EXPECT_EQ(shell.messages.shown.count(question), 1);
  EXPECT_TRUE(shell.window().isVisible());
  EXPECT_TRUE(link->OperationRunning());

  shell.messages.answer = Prompt::Yes;
  pick("mnuExit");
  EXPECT_EQ(shell.messages.shown.count(question), 2);
  EXPECT_FALSE(shell.window().isVisible());
  EXPECT_FALSE(shell.window().FormCommunication()->isVisible()) << "it would keep the program up";
  EXPECT_FALSE(link->OperationRunning());
  // No time-out, success or hang-up of the stopped read is still to come.
  EXPECT_EQ(link->RunningTimers(), 0);
  const size_t requests = simulator.requests().size();
  // Long enough for several more requests of the read had it gone on.
  waitUntil([] { return false; }, 1500);
  EXPECT_EQ(simulator.requests().size(), requests);
  EXPECT_FALSE(shell.messages.shown.contains("Overwrite CU data with panel data?"));
  EXPECT_FALSE(shell.window().isVisible());
  EXPECT_TRUE(previews.shown().isEmpty()) << "no report after the exit";

  // The program ends: the project keeps its panel as it was before the stopped read, though
  // the panel check had brought the panel's own versions.
  const QString file = VexoFiles().PanelFileName("KORR");
  shell.form.reset();
  std::unique_ptr<TPanelBase> saved = CreateConvPanel(TPanelType::Korr502);
  ASSERT_TRUE(saved->OpenPanel(file));
  saved->Initialize();
  auto* korr = dynamic_cast<TKorrPanel*>(saved.get());
  ASSERT_TRUE(korr);
  EXPECT_NE(korr->PropPanel()->GetPropValue("Version"), "01.0A.23");
}

// Leaving during a write says what stopping it does to the panel.
TEST_F(ConvDialer, ExitDuringAWriteSaysThePanelIsLeftHalfWritten) {
  ASSERT_TRUE(select(shell.node("KORR")));
  ASSERT_TRUE(pickHeld("mnuWritePanelDialer"));
  shell.messages.answer = Prompt::No;
  pick("mnuExit");
  ASSERT_EQ(shell.messages.shown.size(), 1);
  EXPECT_EQ(shell.messages.shown.first().toStdString(),
            "The panel is being written. Stopping now leaves it half-written, and it must be "
            "written again. Stop it and exit?");
  EXPECT_TRUE(shell.window().Communication()->OperationRunning());
  releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return !shell.window().Communication()->OperationOpen(); }, 30000));
}

// A read that cannot start (over the modem with no number to dial) sends nothing and leaves no
// copy of the project's panel beside it.
TEST_F(ConvDialer, AReadThatCannotStartLeavesNoCopyOfThePanel) {
  {
    TIniFile ini(shell.home.file("Zorvik.INI"));
    ini.WriteString("Communication", "UseComport", "No");
    ini.UpdateFile();
  }
  ASSERT_TRUE(select(shell.node("KORR")));
  ASSERT_FALSE(shell.window().Communication()->DirectMode());
  pick("mnuReadPanelDialer");
  drainEvents();
  EXPECT_EQ(shell.messages.shown, QStringList{"Please enter phone number"});
  EXPECT_TRUE(simulator.requests().empty());
  EXPECT_FALSE(QFileInfo::exists(VexoFiles().OrigPanelFileName("KORR")));
  EXPECT_TRUE(QFileInfo::exists(VexoFiles().PanelFileName("KORR")));
}

// While a panel is being read, Delete refuses the panel and the region holding it, naming
// them; another region goes as usual, and the read goes on to its end.
TEST_F(ConvDialer, OnlyThePanelBeingReadAndItsRegionCannotBeDeleted) {
  ASSERT_TRUE(shell.project().AddRegion(1, "North"));
  ASSERT_TRUE(shell.project().NewPanel(TPanelType::Korr502, "INNER"));
  ASSERT_TRUE(shell.project().AddPanelAsSite(1, 0, "INNER", TPanelType::Korr502));
  ASSERT_TRUE(shell.project().AddRegion(2, "South"));
  shell.window().BuildProjectTree(CurrentProjectName);
  QTreeWidgetItem* panelNode = shell.node("INNER");
  ASSERT_TRUE(panelNode);
  shell.root()->setExpanded(true);
  panelNode->parent()->setExpanded(true);
  ASSERT_TRUE(select(panelNode));
  simulator.byteDelayMs = 2;
  ModalScript previews({[](QDialog* d) { d->reject(); }});
  TCommunication* link = shell.window().Communication();
  shell.messages.answer = Prompt::Yes;
  ASSERT_TRUE(pickHeld("mnuReadPanelDialer"));
  struct Case {
    const char* node;
    const char* refusal;  // empty: deleted
  };
  const Case cases[] = {
      {"INNER", "Cannot delete panel \"INNER\" while connected"},
      {"North", "Cannot delete region \"North\" while its panel \"INNER\" is connected"},
      {"South", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    shell.messages.shown.clear();
    shell.tree().setCurrentItem(shell.node(c.node));
    drainEvents();
    ASSERT_TRUE(link->OperationRunning()) << "the read is still under way";
    pick("mnuDelete");
    if (*c.refusal) {
      EXPECT_EQ(shell.messages.shown, QStringList{c.refusal});
      EXPECT_TRUE(shell.node(c.node));
    } else {
      EXPECT_EQ(shell.messages.shown, QStringList{"Are you sure to delete the region?"});
      EXPECT_FALSE(shell.node(c.node));
    }
  }
  EXPECT_EQ(shell.node("INNER"), panelNode);
  // The read ends as usual, with the panel still there.
  releaseHeld();
  ASSERT_TRUE(waitUntil([&] {
    return shell.messages.shown.contains("Overwrite CU data with panel data?");
  }, 60000)) << shell.messages.shown.join('|').toStdString()
             << shell.window().FormCommunication()->MemoComm->toPlainText().right(1500).toStdString();
  drainEvents();
  EXPECT_TRUE(shell.node("INNER"));
  EXPECT_TRUE(QFile::exists(VexoFiles().PanelFileName("INNER")));
  // Once the read is over, the panel can go.
  shell.messages.shown.clear();
  shell.tree().setCurrentItem(shell.node("INNER"));
  drainEvents();
  pick("mnuDelete");
  EXPECT_EQ(shell.messages.shown, QStringList{"Are you sure to delete the panel?"});
  EXPECT_FALSE(shell.node("INNER"));
}

// A port that is not there: the operation ends at once with a message saying why.
TEST_F(ConvDialer, ADeadPortEndsTheOperationWithAMessageSayingWhy) {
  ASSERT_TRUE(select(shell.node("KORR")));
  const QString dead = shell.home.file("ttyUSB9");
  UseDirectPort(shell.home.file("Zorvik.INI"), dead);
  pick("mnuReadPanelStatus");
  ASSERT_TRUE(waitUntil([&] { return !shell.messages.shown.isEmpty(); }, 30000));
  ASSERT_EQ(shell.messages.shown.size(), 1) << shell.messages.shown.join('|').toStdString();
  EXPECT_TRUE(shell.messages.shown.first().startsWith("The operation with the panel failed: "))
      << shell.messages.shown.first().toStdString();
  EXPECT_TRUE(shell.messages.shown.first().contains(dead));
  EXPECT_FALSE(shell.window().Communication()->OperationRunning());
}

// The panel document with its save stamp left out (saving again stamps it anew).
QByteArray withoutStamp(QByteArray document) {
  static const QRegularExpression stamp(QStringLiteral(" LastModified=\"[^\"]*\""));
  return QString::fromLatin1(document).remove(stamp).toLatin1();
}

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A read that ends without its result, wherever it is cut and however, leaves the project as
// it was: the panel file untouched, the document the copy kept before the read, the project's
// values shown in the inspector. Exit then asks nothing and saves nothing the read brought.
TEST_F(ConvDialer, AReadCutAnywhereLeavesTheProjectAsItWas) {
  QTreeWidgetItem* panelNode = shell.node("KORR");
  TKorrPanel* korr = select(panelNode);
  ASSERT_TRUE(korr);
  TCommunication* link = shell.window().Communication();
  link->SetReplyTimeOut(2000);
  // The panel holds other values than the project wherever the read looks.
  simulator.panel.modules = {0xFF, 0xFF};
  for (int destination : {0, 1}) simulator.panel.setMemory(destination, 0, QByteArray(0x2000, '\1'));
  // A whole read first, declined, tells how many requests a read makes.
  readAnsweringNo();
  const int requests = int(simulator.requests().size());
  ASSERT_GT(requests, 12);

  enum class Cut { Silence, Refusal, HangUp };
  struct Case {
    const char* name;
    Cut cut;
    int answered;  // requests answered before the cut
  };
  const Case cases[] = {
      {"silent after the panel block", Cut::Silence, 3},
      {"silent in the middle of the dialer", Cut::Silence, requests / 2},
      {"silent at the last block", Cut::Silence, requests - 1},
      {"the panel's memory refused", Cut::Refusal, 2},
      {"hung up in the middle", Cut::HangUp, requests / 2},
  };
  korr = dynamic_cast<TKorrPanel*>(shell.window().Panel());
  ASSERT_TRUE(korr);
  const QString panelFile = VexoFiles().PanelFileName("KORR");
  const QByteArray fileBefore = fileBytes(panelFile);
  const QByteArray documentBefore = korr->DocumentBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell.messages.shown.clear();
    simulator.panel.clearRequests();
    simulator.answerOnly(c.cut == Cut::Silence ? c.answered : -1);
    simulator.panel.refuseMemoryRead = c.cut == Cut::Refusal;
    // Slow enough for the hang-up to come in the middle.
    simulator.byteDelayMs = c.cut == Cut::HangUp ? 2 : 0;
    ModalScript previews({});
    pick("mnuReadPanelDialer");
    if (c.cut == Cut::HangUp) {
      ASSERT_TRUE(waitUntil([&] { return int(simulator.requests().size()) >= c.answered; }, 30000));
      pick("mnuHangUp");
    }
    ASSERT_TRUE(waitUntil([&] {
      return !link->OperationOpen() && !link->RequestInFlight() &&
             shell.window().findChild<QDockWidget*>("dockProperties")->isVisible();
    }, 30000)) << shell.messages.shown.join('|').toStdString();
    drainEvents();
    EXPECT_FALSE(shell.messages.shown.contains("Overwrite CU data with panel data?"));
    korr = dynamic_cast<TKorrPanel*>(shell.window().Panel());
    ASSERT_TRUE(korr);
    EXPECT_EQ(fileBytes(panelFile), fileBefore);
    EXPECT_EQ(korr->DocumentBytes(), fileBytes(VexoFiles().OrigPanelFileName("KORR")))
        << "the copy saved before the read";
    EXPECT_EQ(withoutStamp(korr->DocumentBytes()), withoutStamp(documentBefore));
    // The panel's objects write back again, and the inspector shows the project's values.
    EXPECT_TRUE(korr->PropPanel()->EnableUpdate);
    EXPECT_TRUE(korr->PropRemoteModule()->EnableUpdate);
    EXPECT_EQ(shell.window().ObjectInspector()->Prop(), korr->PropPanel());
    EXPECT_EQ(shell.tree().currentItem(), panelNode);
  }
  // Exit asks nothing, and the file it saves holds the project's values.
  shell.messages.shown.clear();
  pick("mnuExit");
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();
  shell.form.reset();
  EXPECT_EQ(withoutStamp(fileBytes(panelFile)), withoutStamp(documentBefore));
}

// Another panel selected while a panel is being read: the read goes on into the panel it was
// started for, whether it ends with its values taken or cut off; the other panel's file and
// document stay as they were, and the window shows that panel's own values. The panel read,
// selected again before the read ends, is the one the read goes into, not a copy from its file.
// Connect on an addressable panel of the project while a write runs on a conventional one: the
// connect hangs the conventional call up, which ends the write as failed; the addressable panel
// shown stays shown with its session, which connects at the first Connect.
TEST_F(ConvDialer, ConnectOnAnAddressablePanelDuringAWriteOnAnotherConnectsAtOnce) {
  VexoSimulator vexo;
  const quint16 port = vexo.listenTcp();
  ASSERT_NE(port, 0);
  shell.addPanel("VEXO", TPanelType::Pelm500);
  TKorrPanel* korr = select(shell.node("KORR"));
  ASSERT_TRUE(korr);
  simulator.byteDelayMs = 3;
  shell.messages.answer = Prompt::Yes;
  pick("mnuWritePanelDialer");
  ASSERT_TRUE(waitUntil([&] { return !simulator.requests().empty(); }, 30000));
  ASSERT_TRUE(shell.window().Communication()->OperationOpen());

  shell.tree().setCurrentItem(shell.node("VEXO"));
  drainEvents();
  auto* panel = dynamic_cast<TVexoPanel*>(shell.window().Panel());
  ASSERT_TRUE(panel);
  CallSimulatorOverTcp(*panel, port);
  shareAPassword(*panel, vexo);
  shell.window().Connect_Disconnect();
  TVexoSessionManager* manager = shell.window().SessionManager();
  EXPECT_TRUE(waitUntil([&] {
    return manager->SMConnectionStatus() == TConnectionStatusType::ctConnected &&
           !shell.window().Communication()->OperationOpen();
  }, 30000)) << GetCommStatusForm()->LogLines().join('|').toStdString();
  drainEvents();
  EXPECT_EQ(manager->SMConnectionStatus(), TConnectionStatusType::ctConnected)
      << GetCommStatusForm()->LogLines().join('|').toStdString();
  EXPECT_EQ(shell.window().Panel(), panel);
  closeOpenSession(shell);
  // The written panel opens again.
  EXPECT_TRUE(select(shell.node("KORR")));
}

TEST_F(ConvDialer, SelectingAnotherPanelDuringAReadLeavesThatPanelAlone) {
  shell.addPanel("OTHER", TPanelType::Korr502);
  QTreeWidgetItem* readNode = shell.node("KORR");
  QTreeWidgetItem* otherNode = shell.node("OTHER");
  ASSERT_TRUE(readNode && otherNode);
  TCommunication* link = shell.window().Communication();
  link->SetReplyTimeOut(2000);
  const QString readFile = VexoFiles().PanelFileName("KORR");
  const QString otherFile = VexoFiles().PanelFileName("OTHER");
  const QString readVersion = "01.0A.23";  // what the simulated panel answers

  enum class End { Taken, Cut };
  struct Case {
    const char* name;
    End end;
    bool backAgain;  // the panel read is selected again before the read ends
  };
  const Case cases[] = {{"the read's values taken", End::Taken, false},
                        {"the panel falls silent", End::Cut, false},
                        {"the panel read selected again", End::Taken, true},
                        {"the panel read selected again, then silent", End::Cut, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKorrPanel* other = select(otherNode);
    ASSERT_TRUE(other);
    const QByteArray otherDocument = other->DocumentBytes();
    ASSERT_NE(other->PropPanel()->GetPropValue("Version"), readVersion);
    TKorrPanel* korr = select(readNode);
    ASSERT_TRUE(korr);
    // Not what an earlier case read.
    korr->PropPanel()->SetPropValue("Version", "01.00.00");
    ASSERT_NE(korr->PropPanel()->GetPropValue("Version"), readVersion);
    const QByteArray readDocument = korr->DocumentBytes();
    const QByteArray otherFileBefore = fileBytes(otherFile);

    shell.messages.shown.clear();
    simulator.panel.clearRequests();
    simulator.answerOnly(c.end == End::Cut ? 12 : -1);
    simulator.byteDelayMs = 2;
    shell.messages.answer = Prompt::Yes;
    ModalScript previews({[](QDialog* d) { d->reject(); }});
    ASSERT_TRUE(pickHeld("mnuReadPanelDialer"));
    shell.tree().setCurrentItem(otherNode);
    drainEvents();
    ASSERT_TRUE(link->OperationOpen()) << "the read is still under way";
    ASSERT_TRUE(shell.window().Panel());
    EXPECT_EQ(shell.window().Panel()->GetPanelName(), "OTHER");
    if (c.backAgain) {
      shell.tree().setCurrentItem(readNode);
      drainEvents();
      ASSERT_TRUE(link->OperationOpen()) << "the read is still under way";
      // The panel shows the project's values, not the read's, until the read ends.
      ASSERT_TRUE(shell.window().Panel());
      EXPECT_EQ(shell.window().Panel()->GetPanelName(), "KORR");
      EXPECT_EQ(withoutStamp(shell.window().Panel()->DocumentBytes()), withoutStamp(readDocument));
      EXPECT_TRUE(shell.window().ObjectInspector()->ReadOnly());
    }
    releaseHeld();

    ASSERT_TRUE(waitUntil([&] {
      return !link->OperationOpen() && !link->RequestInFlight() &&
             shell.window().findChild<QDockWidget*>("dockProperties")->isVisible();
    }, 60000)) << shell.messages.shown.join('|').toStdString();
    drainEvents();
    EXPECT_EQ(shell.messages.shown.contains("Overwrite CU data with panel data?"),
              c.end == End::Taken);

    // The node selected last is shown again after the read; the other panel holds its own
    // values, in its file too.
    auto* shown = dynamic_cast<TKorrPanel*>(shell.window().Panel());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetPanelName(), c.backAgain ? "KORR" : "OTHER");
    EXPECT_EQ(shell.tree().currentItem(), c.backAgain ? readNode : otherNode);
    EXPECT_EQ(shell.window().ObjectInspector()->Prop(), shown->PropPanel());
    if (!c.backAgain) {
      EXPECT_EQ(withoutStamp(shown->DocumentBytes()), withoutStamp(otherDocument));
    }
    EXPECT_EQ(withoutStamp(fileBytes(otherFile)), withoutStamp(otherFileBefore));

    // The panel read holds the read's values, or what it held before a read cut off: in its
    // file, saved as another panel is shown, or in the document still shown, its file as it
    // was before the read or as leaving it saved it.
    std::unique_ptr<TPanelBase> saved = CreateConvPanel(TPanelType::Korr502);
    ASSERT_TRUE(saved->OpenPanel(readFile));
    saved->Initialize();
    auto* read = dynamic_cast<TKorrPanel*>(saved.get());
    ASSERT_TRUE(read);
    if (c.end == End::Taken) {
      EXPECT_EQ(read->PropPanel()->GetPropValue("Version"), readVersion);
    } else if (c.backAgain) {
      EXPECT_EQ(withoutStamp(shown->DocumentBytes()), withoutStamp(readDocument));
      EXPECT_EQ(withoutStamp(fileBytes(readFile)), withoutStamp(readDocument));
    } else {
      EXPECT_EQ(withoutStamp(fileBytes(readFile)), withoutStamp(readDocument));
    }
  }
}

// The inspector, put away for a call, comes back however the command ends without its result
// (a refused passcode, no answer, a hang-up in the middle), and the status bar names the panel
// throughout, past the menu items' tips and a rename.
TEST_F(ConvDialer, TheInspectorAndThePanelsNameComeBackAfterACommandThatFails) {
  shell.show();
  ASSERT_TRUE(select(shell.node("KORR")));
  TFormZorvik& form = shell.window();
  TCommunication* link = form.Communication();
  link->SetReplyTimeOut(2000);
  auto* dock = form.findChild<QDockWidget*>("dockProperties");
  auto* name = form.statusBar()->findChild<QLabel*>("lblPanelStatus");
  ASSERT_TRUE(name);
  enum class End { PasscodeRefused, NoAnswer, HungUp };
  const struct {
    const char* name;
    End end;
  } cases[] = {{"a refused passcode", End::PasscodeRefused},
               {"no answer", End::NoAnswer},
               {"a hang-up", End::HungUp}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shell.messages.shown.clear();
    simulator.panel.setPasscode(c.end == End::PasscodeRefused ? "1111" : "2468");
    simulator.answerOnly(c.end == End::NoAnswer ? 2 : -1);
    simulator.byteDelayMs = c.end == End::HungUp ? 5 : 0;
    ModalScript previews({});
    pick("mnuReadPanelDialer");
    EXPECT_FALSE(dock->isVisible()) << "put away for the call";
    if (c.end == End::HungUp) {
      ASSERT_TRUE(waitUntil([&] { return link->CommandInFlight() == ConvStep::PanelRead; }, 30000));
      QAction* hangUp = form.Item("mnuHangUp");
      // The item's tip on the status bar, as when the menu is open.
      hangUp->showStatusText(&form);
      pick("mnuHangUp");
    }
    ASSERT_TRUE(waitUntil([&] { return !link->OperationOpen() && dock->isVisible(); }, 30000))
        << shell.messages.shown.join('|').toStdString();
    drainEvents();
    if (c.end == End::PasscodeRefused) {
      EXPECT_TRUE(shell.messages.shown.contains("Passcode Incorrect"))
          << shell.messages.shown.join('|').toStdString();
    }
    auto* korr = dynamic_cast<TKorrPanel*>(form.Panel());
    ASSERT_TRUE(korr);
    EXPECT_EQ(form.ObjectInspector()->Prop(), korr->PropPanel());
    EXPECT_EQ(name->text(), " PANEL:  KORR");
    EXPECT_TRUE(name->isVisible());
  }
  simulator.answerOnly(-1);
  simulator.byteDelayMs = 0;
  // Renamed in the inspector, the panel is named anew.
  typeInInspector(*form.ObjectInspector(), "Panel_Name", "FOYER");
  EXPECT_EQ(name->text(), " PANEL:  FOYER");
}

// The modem picture shows no light lit until a call lights it, and goes with the project.
TEST(ConvModemPicture, IsDarkAtRestAndGoesWithTheProject) {
  ConvSimulator simulator;
  ASSERT_TRUE(simulator.panel.setModel("Sundle502"));
  simulator.panel.setPasscode("2468");
  simulator.byteDelayMs = 5;
  const QString line = simulator.openPty();
  ASSERT_FALSE(line.isEmpty());
  ShellProject shell{TChannel::Harnel};
  UseDirectPort(shell.home.file("Zorvik.INI"), line);
  shell.show();
  shell.newProject("Road");
  shell.addPanel("SUNDLE", TPanelType::Sundle502);
  TFormZorvik& form = shell.window();
  form.Communication()->SetUpPauseMs = 0;
  form.Communication()->InitializeCom();
  shell.root()->setExpanded(true);
  shell.tree().setCurrentItem(shell.node("SUNDLE"));
  drainEvents();
  auto* panel = dynamic_cast<TKorrPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  panel->PropPanel()->SetPropValue("Old_Passcode", "2468");
  auto* modem = form.findChild<QLabel*>("imgModem");
  ASSERT_TRUE(modem);
  EXPECT_TRUE(modem->isVisible());
  const QImage dark = ModemFrame(-1).toImage();
  EXPECT_EQ(modem->pixmap().toImage(), dark) << "at the start of the run";
  QTimer* light = form.findChild<QTimer*>("TimerModemLight");
  ASSERT_TRUE(light);
  light->setInterval(10);
  ModalScript previews({[](QDialog* d) { d->reject(); }});
  form.Item("mnuReadPanelStatus")->trigger();
  ASSERT_TRUE(waitUntil([&] { return modem->pixmap().toImage() != dark; }, 30000));
  form.Item("mnuHangUp")->trigger();
  EXPECT_EQ(modem->pixmap().toImage(), dark) << "after the hang-up";
  ASSERT_TRUE(form.Item("mnuClose")->isEnabled());
  form.Item("mnuClose")->trigger();
  drainEvents();
  EXPECT_FALSE(modem->isVisible()) << "after Project > Close";
  EXPECT_FALSE(light->isActive());
}

// A simulator program of its own.
class SimulatorProgram : public SimProgram {
 public:
  explicit SimulatorProgram(const QStringList& arguments) : SimProgram(QUENBY_CONVSIM, arguments) {}
};

// The simulator killed while a panel is read: the read ends with a message saying the line was
// lost, and does not go on to its question.
TEST_F(ConvDialer, ASimulatorKilledMidReadEndsTheReadWithAMessageSayingWhy) {
  SimulatorProgram program({"--model", "Korr502", "--passcode", "2468", "--byte-delay", "5"});
  ASSERT_FALSE(program.line().isEmpty());
  UseDirectPort(shell.home.file("Zorvik.INI"), program.line());
  ASSERT_TRUE(select(shell.node("KORR")));
  ModalScript previews({});
  TCommunication* link = shell.window().Communication();
  pick("mnuReadPanelDialer");
  ASSERT_TRUE(waitUntil([&] { return link->CommandInFlight() == ConvStep::PanelRead; }, 30000))
      << shell.messages.shown.join('|').toStdString();
  program.kill();
  ASSERT_TRUE(waitUntil([&] { return !shell.messages.shown.isEmpty(); }, 30000));
  ASSERT_EQ(shell.messages.shown.size(), 1) << shell.messages.shown.join('|').toStdString();
  EXPECT_TRUE(shell.messages.shown.first().startsWith(
      "The operation with the panel failed: The connection to the panel was lost:"))
      << shell.messages.shown.first().toStdString();
  EXPECT_FALSE(link->OperationRunning());
  // The project's panel takes changes again.
  auto* korr = dynamic_cast<TKorrPanel*>(shell.window().Panel());
  ASSERT_TRUE(korr);
  EXPECT_TRUE(korr->PropPanel()->EnableUpdate);
}

// One run of the program with a Brell1004, always dialled through its modem, and a Sundle1004
// on the direct cable: each command gets the connection its panel needs, one after the other,
// and a COM port changed in the setting window is the one the next command uses.
TEST(ConvRoad, ABrellByModemAndASundleByCableTakeTurnsInOneRun) {
  SimulatorProgram brell({"--model", "Brell1004", "--passcode", "1357", "--history", "3",
                          "--modem", "--guard-time", "20"});
  SimulatorProgram sundle({"--model", "Sundle1004", "--passcode", "2468", "--history", "4"});
  ConvSimulator other;  // a second Sundle1004 on another cable
  ASSERT_TRUE(other.panel.setModel("Sundle1004"));
  other.panel.setPasscode("2468");
  const QString otherLine = other.openPty();
  ASSERT_FALSE(brell.line().isEmpty());
  ASSERT_FALSE(sundle.line().isEmpty());
  ASSERT_FALSE(otherLine.isEmpty());

  ShellProject shell{TChannel::Vexo_Mavro};
  {
    TIniFile ini(shell.home.file("Zorvik.INI"));
    ini.WriteString("Ports", "COM2", sundle.line());
    ini.WriteString("Ports", "COM3", otherLine);
    ini.UpdateFile();
  }
  shell.newProject("Road");
  shell.addPanel("BRELL", TPanelType::Brell1004);
  shell.addPanel("SUNDLE", TPanelType::Sundle1004);
  TCommunication* link = shell.window().Communication();
  link->SetUpPauseMs = 0;
  link->TapiDevice()->GuardTimeMs = 20;
  TFormZorvik& form = shell.window();

  // The COM Port Setting window: the cable on COM `port`, the modem on its own device.
  const auto settings = [&](int port) {
    ModalScript script({[&](QDialog* dialog) {
      auto* window = dynamic_cast<TFormComport*>(dialog);
      if (!window) return dialog->reject();
      if (!window->cbUseComPort->isChecked()) window->cbUseComPort->click();
      window->rbPorts[port - 1]->click();
      window->cbModemDevice->SetDevice(brell.line());
      window->btnOK->click();
    }});
    form.Item("mnuComPort")->trigger();
    EXPECT_TRUE(script.finished());
  };
  const auto select = [&](const char* name, const char* passcode) {
    shell.root()->setExpanded(true);
    shell.tree().setCurrentItem(shell.node(name));
    drainEvents();
    TPanelBase* panel = form.Panel();
    if (!panel) return;
    if (auto* brellPanel = dynamic_cast<TConvPanel*>(panel)) {
      brellPanel->PropPanel()->SetPropValue("Old_Passcode", passcode);
      for (TPropBase* dialer : {static_cast<TPropBase*>(brellPanel->PropDialer()),
                                static_cast<TPropBase*>(brellPanel->PropKorrDialer())})
        if (dialer) dialer->SetPropValue("Phone_Number", "5551234");
    } else if (auto* korr = dynamic_cast<TKorrPanel*>(panel)) {
      korr->PropPanel()->SetPropValue("Old_Passcode", passcode);
    }
  };
  // Runs a command to its report, and tells the device it went through.
  const auto run = [&](const char* item) -> QString {
    int previews = 0;
    ModalScript report({[&](QDialog* dialog) {
      previews += dynamic_cast<ReportPreview*>(dialog) != nullptr;
      dialog->reject();
    }});
    QAction* action = form.Item(QLatin1String(item));
    if (!action || !action->isEnabled()) return "not enabled";
    action->trigger();
    if (!waitUntil([&] { return previews == 1; }, 30000))
      return "no report: " + shell.messages.shown.join('|');
    return link->Port()->settings().device;
  };

  settings(2);
  select("BRELL", "1357");
  EXPECT_EQ(run("mnuReadPanelStatus"), brell.line());
  EXPECT_TRUE(link->TapiDevice()->Carrier()) << "the Brell went through the modem";
  select("SUNDLE", "2468");
  EXPECT_EQ(run("mnuReadPanelHistory"), sundle.line());
  EXPECT_TRUE(link->DirectMode());
  EXPECT_FALSE(link->TapiDevice()->Carrier()) << "the modem's call was hung up first";
  select("BRELL", "1357");
  EXPECT_EQ(run("mnuReadPanelHistory"), brell.line());
  EXPECT_TRUE(link->TapiDevice()->Carrier());
  // Another cable chosen: the next command takes it.
  settings(3);
  select("SUNDLE", "2468");
  EXPECT_EQ(run("mnuReadPanelStatus"), otherLine);
  EXPECT_FALSE(other.requests().empty());
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();
  // What each read brought is in the project's activity log, newest first.
  EXPECT_EQ(activityTexts(shell.project()).mid(0, 4),
            (QStringList{"Status Report: Road\\SUNDLE", "History Report: Road\\BRELL",
                         "History Report: Road\\SUNDLE", "Status Report: Road\\BRELL"}));
}

// A Brell panel of the model, dialled through the simulator program's modem from the real
// main window, its node selected, its passcode and telephone number set.
class BrellByModem {
 public:
  explicit BrellByModem(const char* model)
      : brell({"--model", model, "--passcode", "1357", "--history", "2", "--modem",
               "--guard-time", "250"}) {}

  void open(TPanelType type) {
    ASSERT_FALSE(brell.line().isEmpty());
    RegIniObj().SetSerialDevice(TSerialPortUse::ConventionalModem, brell.line());
    shell.newProject("Road");
    shell.addPanel("BRELL", type);
    link()->SetUpPauseMs = 0;
    modem()->GuardTimeMs = 250;
    modem()->RetryWaitMs = 500;
    shell.root()->setExpanded(true);
    shell.tree().setCurrentItem(shell.node("BRELL"));
    drainEvents();
    auto* panel = dynamic_cast<TConvPanel*>(form().Panel());
    ASSERT_TRUE(panel);
    panel->PropPanel()->SetPropValue("Old_Passcode", "1357");
    for (TPropBase* dialer : {static_cast<TPropBase*>(panel->PropDialer()),
                              static_cast<TPropBase*>(panel->PropKorrDialer())})
      if (dialer) dialer->SetPropValue("Phone_Number", "5551234");
  }
  TFormZorvik& form() { return shell.window(); }
  TCommunication* link() { return form().Communication(); }
  ModemLine* modem() { return link()->TapiDevice(); }
  // Runs the command to its report, answered at the modem's first dial.
  void callToItsReport(const char* item) {
    int previews = 0;
    ModalScript report({[&](QDialog* dialog) {
      previews += dynamic_cast<ReportPreview*>(dialog) != nullptr;
      dialog->reject();
    }});
    QAction* action = form().Item(QLatin1String(item));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    ASSERT_TRUE(waitUntil([&] { return previews == 1; }, 60000))
        << shell.messages.shown.join('|').toStdString()
        << form().FormCommunication()->MemoComm->toPlainText().right(1500).toStdString();
    EXPECT_EQ(modem()->Attempts(), 1) << "answered at the first dial";
    EXPECT_TRUE(modem()->Carrier());
  }
  // The modem line idle, its port let go and no carrier: the call is over.
  void callEnds() {
    ASSERT_TRUE(waitUntil([&] {
      return modem()->state() == ModemLine::State::Idle && !modem()->Port()->isOpen();
    }, 30000)) << form().FormCommunication()->MemoComm->toPlainText().right(1500).toStdString();
    EXPECT_FALSE(modem()->Carrier());
  }

  SimulatorProgram brell;
  ShellProject shell{TChannel::Vexo_Mavro};
};

// Hang Up ends the modem's call: the next command dials afresh and the modem answers the dial
// at its first attempt, which it could not while the call it held were still up (its "AT"
// commands would go to the panel as call data). Each hang-up leaves the modem line idle with
// the port let go. The escape before "ATH0" must follow a silence of at least the modem's
// guard time, or the modem takes "+++" for call data and keeps the call.
TEST(ConvRoad, AfterAHangUpTheNextCommandDialsAndIsAnswered) {
  BrellByModem road("Brell1004");
  ASSERT_NO_FATAL_FAILURE(road.open(TPanelType::Brell1004));
  // Several calls in turn: a hang-up that leaves the call up fails on any of them.
  for (int call = 1; call <= 8; ++call) {
    const char* item = call % 2 ? "mnuReadPanelStatus" : "mnuReadPanelHistory";
    SCOPED_TRACE(testing::Message() << "call " << call << ", " << item);
    ASSERT_NO_FATAL_FAILURE(road.callToItsReport(item));
    road.form().Item("mnuHangUp")->trigger();
    ASSERT_NO_FATAL_FAILURE(road.callEnds());
  }
  EXPECT_TRUE(road.shell.messages.shown.isEmpty())
      << road.shell.messages.shown.join('|').toStdString();
}

// The Communication window's Hang Up button ends a call as the menu's item does: after it, and
// Exit, the next command dials and the modem answers at its first attempt, call after call,
// with nothing popping up.
TEST(ConvRoad, TheWindowsHangUpButtonEndsACallAsTheMenuDoes) {
  BrellByModem road("Brell502");
  ASSERT_NO_FATAL_FAILURE(road.open(TPanelType::Brell502));
  TFormCommunication* window = road.form().FormCommunication();
  for (int call = 1; call <= 3; ++call) {
    SCOPED_TRACE(testing::Message() << "call " << call);
    ASSERT_NO_FATAL_FAILURE(road.callToItsReport("mnuReadPanelStatus"));
    ASSERT_TRUE(window->isVisible());
    window->btnHangUp->click();
    ASSERT_NO_FATAL_FAILURE(road.callEnds());
    if (window->isVisible()) window->btnExit->click();
  }
  EXPECT_TRUE(road.shell.messages.shown.isEmpty())
      << road.shell.messages.shown.join('|').toStdString();
}

// A Korr-family status read names the NACs as the project does (its IDCs keep what the panel
// holds), and the inspector, put away for the call, comes back.
TEST_F(ConvDialer, AStatusReadNamesTheNACsAsTheProjectDoesAndShowsThePanelAgain) {
  TKorrPanel* korr = select(shell.node("KORR"));
  ASSERT_TRUE(korr);
  korr->GetPropIDCZone(1)->SetPropValue("Description", "Lobby smoke");
  korr->GetPropNACZone(1)->SetPropValue("Description", "Lobby bells");
  int previews = 0;
  ModalScript script({[&](QDialog* dialog) {
    previews += dynamic_cast<ReportPreview*>(dialog) != nullptr;
    dialog->reject();
  }});
  pick("mnuReadPanelStatus");
  ASSERT_TRUE(waitUntil([&] { return previews == 1; }, 30000))
      << shell.messages.shown.join('|').toStdString();
  drainEvents();
  QFile status(VexoFiles().StatusFileName("KORR"));
  ASSERT_TRUE(status.open(QIODevice::ReadOnly));
  const QByteArray text = status.readAll();
  EXPECT_FALSE(text.contains("IDCName=\"Lobby smoke\"")) << text.toStdString();
  EXPECT_TRUE(text.contains("NACName=\"Lobby bells\"")) << text.toStdString();
  // The inspector, put away for the call, shows the panel again.
  EXPECT_TRUE(shell.window().findChild<QDockWidget*>("dockProperties")->isVisible());
}

// A passcode change ends with nothing to show. Another panel chosen while it runs: at its end
// the panel it changed is saved with the passcode the panel took and let go, and the link
// serves the panel shown, not the one kept aside for the change.
TEST_F(ConvDialer, APasscodeChangeEndingWithAnotherPanelShownLetsItsPanelGo) {
  shell.show();
  shell.addPanel("OTHER", TPanelType::Korr502);
  TCommunication* link = shell.window().Communication();
  TKorrPanel* korr = select(shell.node("KORR"));
  ASSERT_TRUE(korr);
  korr->PropPanel()->SetPropValue("Passcode", "1357");
  simulator.byteDelayMs = 5;
  ModalScript windows({});
  ASSERT_TRUE(pickHeld("mnuChangeAccessCode"));
  shell.tree().setCurrentItem(shell.node("OTHER"));
  drainEvents();
  ASSERT_TRUE(link->OperationOpen()) << "the change is still under way";
  releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return !link->OperationOpen() && !link->RequestInFlight(); }, 60000))
      << shell.messages.shown.join('|').toStdString();
  waitUntil([] { return false; }, 300);
  drainEvents();
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();

  TPanelBase* shown = shell.window().Panel();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->GetPanelName(), "OTHER");
  auto* served = dynamic_cast<ConvPanelLink*>(link->Panel);
  ASSERT_TRUE(served);
  EXPECT_EQ(served->panel(), shown);
  EXPECT_TRUE(shell.window().findChild<QDockWidget*>("dockProperties")->isVisible());
  std::unique_ptr<TPanelBase> saved = CreateConvPanel(TPanelType::Korr502);
  ASSERT_TRUE(saved->OpenPanel(VexoFiles().PanelFileName("KORR")));
  saved->Initialize();
  auto* changed = dynamic_cast<TKorrPanel*>(saved.get());
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->PropPanel()->GetPropValue("Old_Passcode"), "1357");
}

// While a conventional panel is read, the user goes to another panel: an addressable panel, and
// the read taken or cut off; another conventional panel, and the program exited. Nothing
// crashes, the panel chosen is shown again and keeps its file as it was, and the panel read ends
// in its file as the read's end leaves it: the read's values taken, or what the panel held
// before the read, an edit made just before it included.
TEST_F(ConvDialer, AnotherPanelChosenDuringAReadKeepsItsFileWhateverEndsTheRead) {
  shell.show();
  shell.addPanel("ADDR", TPanelType::Pelm500);
  shell.addPanel("OTHER", TPanelType::Korr502);
  TCommunication* link = shell.window().Communication();
  link->SetReplyTimeOut(2000);
  const QString readFile = VexoFiles().PanelFileName("KORR");
  enum class End { Taken, Cut, Exit };
  struct Case {
    const char* chosen;
    End end;
  };
  const Case cases[] = {{"ADDR", End::Taken}, {"ADDR", End::Cut}, {"OTHER", End::Exit}};
  int edit = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chosen << ", end " << int(c.end));
    const QString chosenFile = VexoFiles().PanelFileName(c.chosen);
    shell.tree().setCurrentItem(shell.node(c.chosen));
    drainEvents();
    ASSERT_TRUE(shell.window().Panel());
    shell.selectRoot();
    drainEvents();
    const QByteArray chosenBefore = fileBytes(chosenFile);
    ASSERT_FALSE(chosenBefore.isEmpty());
    TKorrPanel* korr = select(shell.node("KORR"));
    ASSERT_TRUE(korr);
    korr->PropPanel()->SetPropValue("Version", "01.00.00");
    korr->GetPropIDCZone(1)->SetPropValue("Description", QStringLiteral("Edited %1").arg(++edit));
    const QByteArray documentBefore = korr->DocumentBytes();

    shell.messages.shown.clear();
    shell.messages.answer = Prompt::Yes;
    simulator.panel.clearRequests();
    simulator.answerOnly(c.end == End::Cut ? 6 : -1);
    simulator.byteDelayMs = 5;
    ModalScript previews({[](QDialog* d) { d->reject(); }});
    // The panel's first reply waits until the other panel is chosen.
    ASSERT_TRUE(pickHeld("mnuReadPanelDialer"));
    shell.tree().setCurrentItem(shell.node(c.chosen));
    drainEvents();
    ASSERT_TRUE(link->OperationOpen()) << "the read is still under way";
    ASSERT_TRUE(shell.window().Panel());
    EXPECT_EQ(shell.window().Panel()->GetPanelName(), c.chosen);
    if (c.end == End::Exit) {
      pick("mnuExit");
      EXPECT_FALSE(shell.window().isVisible());
      shell.form.reset();
      simulator.dropHeldReplies();
      EXPECT_EQ(withoutStamp(fileBytes(readFile)).toStdString(),
                withoutStamp(documentBefore).toStdString());
    } else {
      releaseHeld();
      const QString question = c.end == End::Taken ? "Overwrite CU data with panel data?"
                                                   : "The operation with the panel failed";
      ASSERT_TRUE(waitUntil([&] {
        return !link->OperationOpen() && !link->RequestInFlight() &&
               shell.messages.shown.join('|').contains(question) &&
               shell.window().findChild<QDockWidget*>("dockProperties")->isVisible();
      }, 60000)) << shell.messages.shown.join('|').toStdString();
      waitUntil([] { return false; }, 300);
      drainEvents();
      // The panel chosen is shown again; the panel read holds the read's version, or what it
      // held before the read.
      ASSERT_TRUE(shell.window().Panel());
      EXPECT_EQ(shell.window().Panel()->GetPanelName(), c.chosen);
      EXPECT_EQ(shell.tree().currentItem(), shell.node(c.chosen));
      shell.selectRoot();
      drainEvents();
      if (c.end == End::Taken)
        EXPECT_TRUE(fileBytes(readFile).contains("Version=\"01.0A.23\""));
      else
        EXPECT_EQ(withoutStamp(fileBytes(readFile)).toStdString(),
                  withoutStamp(documentBefore).toStdString());
    }
    EXPECT_EQ(withoutStamp(fileBytes(chosenFile)).toStdString(),
              withoutStamp(chosenBefore).toStdString());
  }
}

// While a write or a status read runs, the inspector is usable: an edit made then stays
// however the command ends (hung up, the panel falling silent, or to its end), and the panel
// under the command cannot be renamed: the refusal names it, and its name and file stay.
TEST_F(ConvDialer, AnEditMadeWhileACommandRunsStaysAndItsPanelKeepsItsName) {
  shell.show();
  TFormZorvik& form = shell.window();
  TCommunication* link = form.Communication();
  link->SetReplyTimeOut(2000);
  QTreeWidgetItem* panelNode = shell.node("KORR");
  ASSERT_TRUE(panelNode);
  const QString file = VexoFiles().PanelFileName("KORR");
  enum class End { HungUp, Silent, Done };
  const struct {
    const char* name;
    const char* item;
    End end;
  } cases[] = {{"a write hung up", "mnuWritePanelDialer", End::HungUp},
               {"a write the panel falls silent in", "mnuWritePanelDialer", End::Silent},
               {"a status read hung up", "mnuReadPanelStatus", End::HungUp},
               {"a status read to its end", "mnuReadPanelStatus", End::Done}};
  int edit = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(select(panelNode));
    shell.messages.shown.clear();
    simulator.panel.clearRequests();
    simulator.answerOnly(c.end == End::Silent ? 4 : -1);
    simulator.byteDelayMs = c.end == End::Done ? 1 : 5;
    ModalScript previews({[](QDialog* d) { d->reject(); }});
    pick(c.item);
    ASSERT_TRUE(waitUntil([&] { return link->RequestInFlight(); }, 30000));
    // The panel's node chosen again shows its objects in the inspector.
    shell.selectRoot();
    drainEvents();
    shell.tree().setCurrentItem(panelNode);
    drainEvents();
    ASSERT_TRUE(link->OperationOpen()) << "the command is still under way";
    auto* korr = dynamic_cast<TKorrPanel*>(form.Panel());
    ASSERT_TRUE(korr);
    ASSERT_EQ(form.ObjectInspector()->Prop(), korr->PropPanel());
    EXPECT_FALSE(form.ObjectInspector()->ReadOnly());
    const QString delay = QString::number(6 + ++edit);
    typeInInspector(*form.ObjectInspector(), "AC_Fail_Delay", delay,
                    form.ObjectInspector()->fPropIntegerEditor);
    ASSERT_EQ(korr->PropPanel()->GetPropValue("AC_Fail_Delay"), delay);
    typeInInspector(*form.ObjectInspector(), "Panel_Name", "FOYER");
    EXPECT_TRUE(shell.messages.shown.contains("Cannot rename panel \"KORR\" while connected"))
        << shell.messages.shown.join('|').toStdString();
    EXPECT_EQ(korr->PropPanel()->GetPropValue("Panel_Name"), "KORR");
    EXPECT_EQ(panelNode->text(0), "KORR");
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(VexoFiles().PanelFileName("FOYER")));
    if (c.end == End::HungUp) pick("mnuHangUp");
    ASSERT_TRUE(waitUntil([&] { return !link->OperationOpen() && !link->RequestInFlight(); },
                          60000))
        << shell.messages.shown.join('|').toStdString();
    waitUntil([] { return false; }, 300);
    drainEvents();
    korr = dynamic_cast<TKorrPanel*>(form.Panel());
    ASSERT_TRUE(korr);
    EXPECT_EQ(korr->GetPanelName(), "KORR");
    EXPECT_EQ(korr->PropPanel()->GetPropValue("AC_Fail_Delay"), delay);
    shell.selectRoot();
    drainEvents();
    std::unique_ptr<TPanelBase> saved = CreateConvPanel(TPanelType::Korr502);
    ASSERT_TRUE(saved->OpenPanel(file));
    saved->Initialize();
    EXPECT_EQ(dynamic_cast<TKorrPanel*>(saved.get())->PropPanel()->GetPropValue("AC_Fail_Delay"),
              delay);
  }
}

// While its own read runs, the panel shows the project's values, read-only, and says so; the
// read's end brings its values (taken), or leaves the project's (cut off), and the inspector
// takes edits again.
TEST_F(ConvDialer, APanelBeingReadShowsTheProjectsValuesReadOnly) {
  shell.show();
  TFormZorvik& form = shell.window();
  TCommunication* link = form.Communication();
  link->SetReplyTimeOut(2000);
  QTreeWidgetItem* panelNode = shell.node("KORR");
  auto* dock = form.findChild<QDockWidget*>("dockProperties");
  const QString readVersion = "01.0A.23";  // what the simulated panel answers
  enum class End { Taken, Cut };
  for (End end : {End::Taken, End::Cut}) {
    SCOPED_TRACE(end == End::Taken ? "taken" : "cut off");
    TKorrPanel* korr = select(panelNode);
    ASSERT_TRUE(korr);
    korr->PropPanel()->SetPropValue("Version", "01.00.00");
    korr->PropPanel()->SetPropValue("AC_Fail_Delay", "7");
    shell.messages.shown.clear();
    shell.messages.answer = Prompt::Yes;
    simulator.answerOnly(end == End::Cut ? 12 : -1);
    simulator.byteDelayMs = 3;
    ModalScript previews({[](QDialog* d) { d->reject(); }});
    pick("mnuReadPanelDialer");
    ASSERT_TRUE(waitUntil([&] { return link->CommandInFlight() == ConvStep::PanelRead; }, 30000))
        << shell.messages.shown.join('|').toStdString();
    shell.selectRoot();
    drainEvents();
    EXPECT_FALSE(form.ObjectInspector()->ReadOnly()) << "the project's node is not being read";
    shell.tree().setCurrentItem(panelNode);
    drainEvents();
    ASSERT_TRUE(link->OperationOpen()) << "the read is still under way";
    korr = dynamic_cast<TKorrPanel*>(form.Panel());
    ASSERT_TRUE(korr);
    ASSERT_EQ(form.ObjectInspector()->Prop(), korr->PropPanel());
    EXPECT_EQ(InspectorCellText(*form.ObjectInspector(), "Version"), "01.00.00");
    EXPECT_EQ(InspectorCellText(*form.ObjectInspector(), "AC_Fail_Delay"), "7");
    EXPECT_TRUE(form.ObjectInspector()->ReadOnly());
    EXPECT_TRUE(dock->windowTitle().contains("read-only")) << dock->windowTitle().toStdString();
    // No row opens an editor.
    form.ObjectInspector()->setRow(InspectorRow(*form.ObjectInspector(), "AC_Fail_Delay"));
    EXPECT_TRUE(form.ObjectInspector()->fPropIntegerEditor->isHidden());
    form.ObjectInspector()->setRow(InspectorRow(*form.ObjectInspector(), "Panel_Name"));
    EXPECT_TRUE(form.ObjectInspector()->fPropNameEditor->isHidden());
    ASSERT_TRUE(waitUntil([&] { return !link->OperationOpen() && dock->isVisible(); }, 60000))
        << shell.messages.shown.join('|').toStdString();
    waitUntil([] { return false; }, 300);
    drainEvents();
    EXPECT_EQ(shell.messages.shown.contains("Overwrite CU data with panel data?"),
              end == End::Taken);
    korr = dynamic_cast<TKorrPanel*>(form.Panel());
    ASSERT_TRUE(korr);
    EXPECT_EQ(korr->PropPanel()->GetPropValue("Version"),
              end == End::Taken ? readVersion : QString("01.00.00"));
    if (end == End::Cut) {
      EXPECT_EQ(korr->PropPanel()->GetPropValue("AC_Fail_Delay"), "7");
    }
    EXPECT_FALSE(form.ObjectInspector()->ReadOnly());
    EXPECT_EQ(dock->windowTitle(), "Properties");
  }
}

// The modem picture goes dark when the call is over: after Hang Up, once the panel has
// answered the terminate request, and after a command that failed.
TEST_F(ConvDialer, TheModemLightGoesOutWhenTheCallIsOver) {
  shell.show();
  TFormZorvik& form = shell.window();
  TCommunication* link = form.Communication();
  link->SetReplyTimeOut(2000);
  ASSERT_TRUE(select(shell.node("KORR")));
  auto* modem = form.findChild<QLabel*>("imgModem");
  QTimer* light = form.findChild<QTimer*>("TimerModemLight");
  ASSERT_TRUE(modem && light);
  light->setInterval(10);
  const QImage dark = ModemFrame(-1).toImage();
  enum class End { HungUp, Failed };
  for (End end : {End::HungUp, End::Failed}) {
    SCOPED_TRACE(end == End::HungUp ? "hung up" : "failed");
    simulator.answerOnly(end == End::Failed ? 2 : -1);
    simulator.byteDelayMs = 0;
    ModalScript previews({[](QDialog* d) { d->reject(); }});
    pick("mnuReadPanelStatus");
    ASSERT_TRUE(waitUntil([&] { return !link->OperationOpen(); }, 30000));
    if (end == End::HungUp) {
      // On a cable no call stays up after the command: the light goes out with it.
      ASSERT_TRUE(waitUntil([&] { return !light->isActive(); }, 30000));
      EXPECT_EQ(modem->pixmap().toImage(), dark);
      // The session is still open: Hang Up ends it, and the panel's answer ends the call.
      ASSERT_TRUE(link->Connected());
      simulator.panel.clearRequests();
      pick("mnuHangUp");
      ASSERT_TRUE(waitUntil([&] {
        return std::any_of(simulator.requests().begin(), simulator.requests().end(),
                           [](const ConvSimRequest& r) { return r.command == 0x85; }) &&
               !link->RequestInFlight();
      }, 30000));
    }
    waitUntil([] { return false; }, 300);
    drainEvents();
    EXPECT_FALSE(light->isActive());
    EXPECT_EQ(modem->pixmap().toImage(), dark);
  }
}

// An IDC zone whose name is empty shows empty, is written to the panel empty and reads back
// empty; a named zone keeps its name both ways.
TEST_F(ConvDialer, AnEmptyZoneNameStaysEmptyThroughAWriteAndARead) {
  shell.show();
  TFormZorvik& form = shell.window();
  TKorrPanel* korr = select(shell.node("KORR"));
  ASSERT_TRUE(korr);
  korr->GetPropIDCZone(1)->SetPropValue("Description", "");
  korr->GetPropIDCZone(2)->SetPropValue("Description", "Lobby");
  shell.selectRoot();
  drainEvents();
  korr = select(shell.node("KORR"));
  ASSERT_TRUE(korr);
  EXPECT_EQ(korr->GetPropIDCZone(1)->GetPropValue("Description"), "");
  form.ObjectInspector()->setProp(korr->GetPropIDCZone(1));
  EXPECT_EQ(InspectorCellText(*form.ObjectInspector(), "Description"), "");

  pick("mnuWritePanelDialer");
  TCommunication* link = form.Communication();
  ASSERT_TRUE(waitUntil([&] { return link->OperationOpen(); }, 30000));
  ASSERT_TRUE(waitUntil([&] { return !link->OperationOpen(); }, 60000))
      << shell.messages.shown.join('|').toStdString();
  drainEvents();
  // The empty name reaches the panel as a name: 16 blanks and the 0 byte.
  const auto place = ConvMap::DialerBlockPlace(ConvMap::Layout::KorrDACT, ConvMap::DialerBlock::IDCText, 1);
  ASSERT_TRUE(place);
  EXPECT_EQ(simulator.panel.memory(1, place->address, 17), QByteArray(16, ' ') + QByteArray(1, '\0'));
  ASSERT_TRUE(select(shell.node("KORR")));
  shell.messages.answer = Prompt::Yes;
  ModalScript previews({[](QDialog* d) { d->reject(); }});
  pick("mnuReadPanelDialer");
  ASSERT_TRUE(waitUntil([&] {
    return shell.messages.shown.contains("Overwrite CU data with panel data?");
  }, 30000)) << shell.messages.shown.join('|').toStdString();
  drainEvents();
  korr = dynamic_cast<TKorrPanel*>(form.Panel());
  ASSERT_TRUE(korr);
  EXPECT_EQ(korr->GetPropIDCZone(1)->GetPropValue("Description"), "");
  EXPECT_EQ(korr->GetPropIDCZone(2)->GetPropValue("Description").trimmed(), "Lobby");
}

}  // namespace
