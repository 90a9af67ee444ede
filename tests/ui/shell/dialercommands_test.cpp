// The dialer commands of the conventional panels through the real main window's
// Communication menu, where no call can be made: the checks before a dial and the hang-up.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include "comm/conventional/communication.h"
#include "foundation/settings/inifile.h"
#include "model/panels/conventional/convpanel.h"
#include "projectfixture.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/commwindows/formcommunication.h"
#include "ui/shell/messageboxprompt.h"
#include "ui/widgets/propeditor.h"
#include "wire/linkfakes.h"

namespace {

class DialerCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    shell.newProject("Road");
    shell.addPanel("BRELL", TPanelType::Brell302);
    shell.addPanel("KORR", TPanelType::Korr502);
  }
  void select(const QString& caption) {
    shell.root()->setExpanded(true);
    shell.tree().setCurrentItem(shell.node(caption));
    drainEvents();
    ASSERT_TRUE(shell.window().Panel()) << caption.toStdString();
  }
  void pick(const char* name) {
    QAction* item = shell.window().Item(QLatin1String(name));
    ASSERT_TRUE(item) << name;
    ASSERT_TRUE(item->isEnabled()) << name;
    item->trigger();
    drainEvents();
  }
  QString iniUseComport() {
    TIniFile ini(shell.home.file("Zorvik.INI"));
    return ini.ReadString("Communication", "UseComport", "");
  }
  QTimer* modemLight() { return shell.window().findChild<QTimer*>("TimerModemLight"); }
  // Selects the Brell panel with a number to dial.
  TConvPanel* selectBrellWithNumber() {
    select("BRELL");
    auto* brell = dynamic_cast<TConvPanel*>(shell.window().Panel());
    if (!brell) return nullptr;
    for (TPropBase* dialer : {static_cast<TPropBase*>(brell->PropDialer()),
                              static_cast<TPropBase*>(brell->PropKorrDialer())})
      if (dialer) dialer->SetPropValue("Phone_Number", "5551234");
    return brell;
  }

  ShellProject shell{TChannel::Vexo_Mavro};
};

TEST_F(DialerCommands, WithoutANumberOrADirectPortNothingIsDialled) {
  // A Brell panel always goes through the modem, whatever the direct port setting.
  {
    TIniFile ini(shell.home.file("Zorvik.INI"));
    ini.WriteString("Communication", "UseComport", "Yes");
    ini.UpdateFile();
  }
  select("BRELL");
  for (const char* item : {"mnuReadPanelStatus", "mnuReadPanelHistory", "mnuChangeAccessCode",
                           "mnuWritePanelDialer", "mnuReadPanelDialer"}) {
    shell.messages.shown.clear();
    pick(item);
    EXPECT_EQ(shell.messages.shown, QStringList{"Please enter phone number"}) << item;
    // The user's choice of a direct cable stays for the panels that use one.
    EXPECT_EQ(iniUseComport(), "Yes") << item;
    EXPECT_FALSE(modemLight()->isActive()) << item;
    EXPECT_FALSE(shell.window().FormCommunication()->isVisible()) << item;
  }
}

TEST_F(DialerCommands, ABrellPanelWithANumberDialsThroughTheModem) {
  {
    TIniFile ini(shell.home.file("Zorvik.INI"));
    ini.WriteString("Communication", "UseComport", "Yes");
    ini.UpdateFile();
  }
  ASSERT_TRUE(selectBrellWithNumber());
  ASSERT_TRUE(shell.window().Communication()->PhoneNumExists());
  pick("mnuReadPanelStatus");
  // The link dials its modem, and the user's cable setting is left as it was.
  EXPECT_EQ(iniUseComport(), "Yes");
  EXPECT_FALSE(shell.window().Communication()->DirectMode());
  EXPECT_TRUE(shell.window().FormCommunication()->isVisible());
  EXPECT_TRUE(modemLight()->isActive());
  EXPECT_FALSE(shell.messages.shown.contains("Please enter phone number"));
  pick("mnuHangUp");
  EXPECT_FALSE(shell.window().FormCommunication()->isVisible());
}

TEST_F(DialerCommands, ARefusedCharacterOfAPhoneNumberIsNamedAndNeverStored) {
  shell.show();
  TConvPanel* brell = selectBrellWithNumber();
  ASSERT_TRUE(brell);
  // The dialer's basic configuration of the Brell302 panel holds its phone number.
  shell.window().SelectNodeByKind(3411, false);
  TFormObjectInspector& inspector = *shell.window().ObjectInspector();
  TPropBase* dialer = inspector.Prop();
  ASSERT_TRUE(dialer);
  const int row = InspectorRow(inspector, "Phone_Number");
  ASSERT_GE(row, 0);
  inspector.setRow(row);
  QLineEdit* box = InspectorOpenBox(inspector);
  ASSERT_EQ(box, inspector.fPropModemPhoneEditor);

  box->selectAll();
  QTest::keyClicks(box, "555-CALL-ME!!");
  EXPECT_EQ(box->text(), "555-CALL-ME!!");
  inspector.ValidateValues();
  QCoreApplication::sendPostedEvents();
  // Told what was refused; the typed text stays to be corrected; nothing of it is stored.
  ASSERT_EQ(shell.messages.shown.size(), 1);
  const QString told = shell.messages.shown.first();
  EXPECT_TRUE(told.contains("\"555-CALL-ME!!\"")) << told.toStdString();
  EXPECT_TRUE(told.contains("(- C A L M E !)")) << told.toStdString();
  EXPECT_TRUE(told.contains("stays \"5551234\"")) << told.toStdString();
  EXPECT_EQ(box->text(), "555-CALL-ME!!");
  EXPECT_EQ(dialer->GetPropValue("Phone_Number"), "5551234");

  box->selectAll();
  QTest::keyClicks(box, "555,2255#");
  inspector.ValidateValues();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(shell.messages.shown.size(), 1);
  EXPECT_EQ(dialer->GetPropValue("Phone_Number"), "555,2255#");
}

// Leaving a phone number with refused characters as a user does, for the project tree or for
// another row, with the program's own message boxes: one box names them, and after OK the
// typed text is still in the box, in red, until it is corrected; nothing of it is stored.
TEST_F(DialerCommands, LeavingARefusedPhoneNumberTellsOnceAndKeepsTheTypedText) {
  shell.show();
  TConvPanel* brell = selectBrellWithNumber();
  ASSERT_TRUE(brell);
  shell.window().activateWindow();
  ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &shell.window(); }));
  shell.window().SelectNodeByKind(3411, false);
  TFormObjectInspector& inspector = *shell.window().ObjectInspector();
  TPropBase* dialer = inspector.Prop();
  ASSERT_TRUE(dialer);
  const int phoneRow = InspectorRow(inspector, "Phone_Number");
  ASSERT_GE(phoneRow, 0);
  TPropBaseEditor* box = inspector.fPropModemPhoneEditor;
  TMessageBoxPrompt boxes;
  const auto answer = [](QStringList& told) {
    return [&told](QDialog* d) {
      if (auto* m = qobject_cast<QMessageBox*>(d)) told << m->text();
      d->accept();
    };
  };
  struct Case {
    const char* name;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"for the project tree", [&] { shell.tree().setFocus(Qt::MouseFocusReason); }},
      {"for another row",
       [&] {
         const QRect other = inspector.GridProps->visualRect(
             inspector.GridProps->model()->index(phoneRow == 0 ? 1 : 0, 0));
         QTest::mouseClick(inspector.GridProps->viewport(), Qt::LeftButton, {}, other.center());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell.window().activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &shell.window(); }));
    inspector.setRow(phoneRow);
    ASSERT_EQ(InspectorOpenBox(inspector), box);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "555 12-34x");
    QStringList told;
    setPrompt(&boxes);
    {
      ModalScript script({answer(told), answer(told)});
      c.leave();
      waitUntil([&] { return told.size() > 1; }, 1500);
      drainEvents();
    }
    setPrompt(&shell.messages);
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(told.first().contains("(blank - x)")) << told.first().toStdString();
    EXPECT_EQ(dialer->GetPropValue("Phone_Number"), "5551234");
    EXPECT_EQ(InspectorOpenBox(inspector), box);
    EXPECT_EQ(box->text(), "555 12-34x");
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::red));

    // Corrected, it is stored and the red goes.
    shell.window().activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &shell.window(); }));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "5551299");
    shell.tree().setFocus(Qt::MouseFocusReason);
    drainEvents();
    EXPECT_EQ(dialer->GetPropValue("Phone_Number"), "5551299");
    EXPECT_NE(box->palette().color(QPalette::Text), QColor(Qt::red));
    dialer->SetPropValue("Phone_Number", "5551234");
  }
}

TEST_F(DialerCommands, TheCommunicationWindowOpensBelowTheMenuBarAndStaysWhereItWasLeft) {
  shell.show();
  ASSERT_TRUE(selectBrellWithNumber());
  pick("mnuReadPanelStatus");
  QWidget* window = shell.window().FormCommunication();
  ASSERT_TRUE(window->isVisible());
  const QMenuBar* bar = shell.window().menuBar();
  const QRect screen = shell.window().screen()->availableGeometry();
  EXPECT_GE(window->frameGeometry().top(), bar->mapToGlobal(QPoint(0, bar->height())).y());
  EXPECT_TRUE(screen.contains(window->frameGeometry()));

  // Moved by the user, it opens there for the next command.
  const QPoint left = window->pos() + QPoint(0, 20);
  window->move(left);
  pick("mnuHangUp");
  ASSERT_FALSE(window->isVisible());
  pick("mnuReadPanelHistory");
  ASSERT_TRUE(window->isVisible());
  EXPECT_EQ(window->pos(), left);
  pick("mnuHangUp");
}

TEST_F(DialerCommands, HangUpWithoutACallStopsTheLightAndHidesTheWindow) {
  select("KORR");
  modemLight()->start();
  shell.window().FormCommunication()->show();
  pick("mnuHangUp");
  EXPECT_FALSE(modemLight()->isActive());
  EXPECT_FALSE(shell.window().FormCommunication()->isVisible());
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();
}

// A right click on a conventional page pops the dialer commands up; each item does what its
// Communication menu twin does.
TEST_F(DialerCommands, ThePagesPopUpOffersTheDialerCommandsSettingsAndHangUp) {
  shell.show();
  ASSERT_TRUE(selectBrellWithNumber());
  QTabWidget* page = shell.window().ShownPage();
  ASSERT_TRUE(page && page->isVisible());
  auto* popup = shell.window().findChild<QMenu*>("PopupMenuDialer");
  ASSERT_TRUE(popup);
  // Over any part of the page, here the first display line.
  auto* line = page->findChild<QLabel*>("fcLabelBrell302Display1");
  ASSERT_TRUE(line);
  const QPoint at(3, 3);
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, line->mapToGlobal(at));
  QApplication::sendEvent(line, &menuEvent);
  ASSERT_TRUE(popup->isVisible());
  QStringList captions;
  for (QAction* item : popup->actions())
    if (!item->isSeparator() && item->isVisible()) captions << item->text();
  EXPECT_EQ(captions, QStringList({"Write To Panel", "Read From Panel", "Change Passcode",
                                   "Read Panel Status", "Read Panel History", "Settings",
                                   "Hang Up"}));
  popup->hide();

  const struct {
    const char* item;
    quint8 code;
  } dials[] = {{"PopUpWritePanel", 2}, {"PopUpReadPanel", 3}, {"PopUpChangePasscode", 4},
               {"PopUpReadPanelStatus", 0x81}, {"PopUpReadPanelHistory", 0x82}};
  for (const auto& dial : dials) {
    SCOPED_TRACE(dial.item);
    pick(dial.item);
    EXPECT_EQ(shell.window().Communication()->Command(), dial.code);
    EXPECT_TRUE(shell.window().FormCommunication()->isVisible());
    // A command picked while the last Hang Up still waits for the panel's answer dials, and
    // lights the modem, once that call is down.
    EXPECT_TRUE(QTest::qWaitFor([&] { return modemLight()->isActive(); }, 5000));
    pick("PopUpHangUp");
    EXPECT_FALSE(shell.window().FormCommunication()->isVisible());
    EXPECT_FALSE(modemLight()->isActive());
  }
  ModalScript script({[](QDialog* window) { window->reject(); }});
  pick("PopUpComPort");
  EXPECT_EQ(script.shown(), QStringList{"FormComport"});
}

}  // namespace
