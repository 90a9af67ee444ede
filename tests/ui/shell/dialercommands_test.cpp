// The dialer commands of the conventional panels through the real main window's
// Communication menu, where no call can be made: the checks before a dial and the hang-up.
#include <QAction>
#include <QTimer>

#include "comm/conventional/communication.h"
#include "foundation/settings/inifile.h"
#include "model/panels/conventional/convpanel.h"
#include "projectfixture.h"
#include "ui/commwindows/formcommunication.h"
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

  ShellProject shell{TChannel::Vexo_Mavro};
};

TEST_F(DialerCommands, WithoutANumberOrADirectPortNothingIsDialled) {
  // A Brell panel always goes through the modem: the direct port is switched off first.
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
    EXPECT_EQ(iniUseComport(), "No") << item;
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
  select("BRELL");
  auto* brell = dynamic_cast<TConvPanel*>(shell.window().Panel());
  ASSERT_TRUE(brell);
  for (TPropBase* dialer : {static_cast<TPropBase*>(brell->PropDialer()),
                            static_cast<TPropBase*>(brell->PropKorrDialer())})
    if (dialer) dialer->SetPropValue("Phone_Number", "5551234");
  ASSERT_TRUE(shell.window().Communication()->PhoneNumExists());
  pick("mnuReadPanelStatus");
  // The setting was switched before the dial: the link dials its modem.
  EXPECT_EQ(iniUseComport(), "No");
  EXPECT_FALSE(shell.window().Communication()->DirectMode());
  EXPECT_TRUE(shell.window().FormCommunication()->isVisible());
  EXPECT_TRUE(modemLight()->isActive());
  EXPECT_FALSE(shell.messages.shown.contains("Please enter phone number"));
  pick("mnuHangUp");
  EXPECT_FALSE(shell.window().FormCommunication()->isVisible());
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

}  // namespace
