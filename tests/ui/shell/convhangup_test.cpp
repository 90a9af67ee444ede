// The Communication window's Hang Up during a call through the modem: the panel is asked to end
// the session, and the modem goes on-hook once the panel answers, whatever it answers, or soon
// without an answer; no box follows later, and the next command dials and is answered.
#include <QAction>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>

#include "comm/conventional/communication.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/conventional/convpanel.h"
#include "model/properties/conv/proppanel.h"
#include "projectfixture.h"
#include "reports/frame/reportpreview.h"
#include "sim/convsimulator.h"
#include "sim/modemsimulator.h"
#include "ui/commwindows/formcommunication.h"
#include "wire/modem/modemline.h"

namespace {

class ConvHangUp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The escape's guard time as the road's other modem tests take it: long enough for a
    // loaded machine, where the simulator may read the program's last bytes late.
    modem.guardTimeMs = 250;
    modem.connectPanel(simulator);
    RegIniObj().SetSerialDevice(TSerialPortUse::ConventionalModem, modem.openPty());
    ASSERT_TRUE(simulator.panel.setModel("Brell502"));
    simulator.panel.setPasscode("1357");
    shell.newProject("Road");
    shell.addPanel("BRELL", TPanelType::Brell502);
    link()->SetUpPauseMs = 0;
    link()->TapiDevice()->GuardTimeMs = 250;
    link()->HangUpWaitMs = 300;
    shell.root()->setExpanded(true);
    shell.tree().setCurrentItem(shell.node("BRELL"));
    drainEvents();
    auto* panel = dynamic_cast<TConvPanel*>(shell.window().Panel());
    ASSERT_TRUE(panel);
    panel->PropPanel()->SetPropValue("Old_Passcode", "1357");
    panel->PropDialer()->SetPropValue("Phone_Number", "5551234");
  }

  TCommunication* link() { return shell.window().Communication(); }
  TFormCommunication* window() { return shell.window().FormCommunication(); }
  QString log() { return window()->MemoComm->toPlainText().right(1500); }

  // A status read to its report: the call is up and answered.
  void readStatus() {
    int previews = 0;
    ModalScript report({[&](QDialog* dialog) {
      previews += dynamic_cast<ReportPreview*>(dialog) != nullptr;
      dialog->reject();
    }});
    shell.window().Item("mnuReadPanelStatus")->trigger();
    ASSERT_TRUE(waitUntil([&] { return previews == 1; }, 60000))
        << shell.messages.shown.join('|').toStdString() << log().toStdString() << "\nmodem: "
        << modem.commands.join('|').toStdString();
  }

  ShellProject shell{TChannel::Vexo_Mavro};
  ConvSimulator simulator;
  ModemSimulator modem;
};

// Pressed while the write awaits the panel's reply, with a panel that never answers the
// terminate request and with one that refuses it.
TEST_F(ConvHangUp, MidWriteTheModemGoesOnHookWhateverThePanelAnswersAndTheNextCallWorks) {
  struct Case {
    const char* what;
    int terminateAnswer;
  } const cases[] = {{"a silent panel", -1}, {"a refusing panel", 0xFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell.messages.shown.clear();
    simulator.panel.terminateAnswer = c.terminateAnswer;
    // The write is under way for certain: the panel's replies are held from the first one.
    link()->SetReplyTimeOut(120000);
    simulator.holdReplies();
    shell.window().Item("mnuWritePanelDialer")->trigger();
    ASSERT_TRUE(waitUntil([&] { return simulator.replyHeld(); }, 30000)) << log().toStdString();
    ASSERT_TRUE(modem.carrier());
    window()->btnHangUp->click();
    // The silent panel never answers again; the refusing one sends the held reply after all,
    // then its refusal of the terminate.
    if (c.terminateAnswer < 0)
      simulator.dropHeldReplies();
    else
      simulator.releaseReplies();
    ASSERT_TRUE(waitUntil([&] {
      return !modem.carrier() && link()->TapiDevice()->state() == ModemLine::State::Idle;
    }, 10000)) << log().toStdString() << " carrier " << modem.carrier() << " state "
                << int(link()->TapiDevice()->state()) << " commands "
                << modem.commands.join('|').toStdString();
    EXPECT_FALSE(link()->OperationOpen());
    EXPECT_FALSE(link()->RequestInFlight()) << "nothing waits to time out into a box later";
    // As the exit's question says: the panel is left half-written. Nothing else is said.
    EXPECT_EQ(shell.messages.shown.join('|').toStdString(),
              "The write was stopped: the panel is left half-written, and it must be written "
              "again.");

    simulator.panel.terminateAnswer = 0;
    link()->SetReplyTimeOut(15000);
    ASSERT_NO_FATAL_FAILURE(readStatus());
    EXPECT_TRUE(modem.carrier());
    EXPECT_EQ(link()->TapiDevice()->Attempts(), 1) << "the modem answers the first dial";
    // The next case starts on-hook.
    window()->btnHangUp->click();
    ASSERT_TRUE(waitUntil([&] {
      return !modem.carrier() && link()->TapiDevice()->state() == ModemLine::State::Idle;
    }, 10000)) << log().toStdString();
  }
}

// Hang Up on a call whose panel never answers the terminate request, and a command started
// at once: the hang-up's wait ends with its own call, and the command dials and is answered.
TEST_F(ConvHangUp, ACommandStartedWhileAHangUpWaitsIsNotHungUpByIt) {
  ASSERT_NO_FATAL_FAILURE(readStatus());
  ASSERT_TRUE(modem.carrier());
  simulator.panel.terminateAnswer = -1;
  link()->HangUpWaitMs = 3000;
  shell.messages.shown.clear();
  window()->btnHangUp->click();
  simulator.panel.terminateAnswer = 0;
  ASSERT_NO_FATAL_FAILURE(readStatus());
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();
  // Past the hang-up's wait the new call is still up.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 3300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(modem.carrier()) << log().toStdString();
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();
}

// Exit while the call of a status read is still up: the panel is asked to end its session and
// the modem goes on-hook before the program ends.
TEST_F(ConvHangUp, ExitReleasesACallLeftUp) {
  ASSERT_NO_FATAL_FAILURE(readStatus());
  ASSERT_TRUE(modem.carrier());
  simulator.panel.clearRequests();
  modem.commands.clear();
  shell.window().Item("mnuExit")->trigger();
  EXPECT_FALSE(modem.carrier());
  EXPECT_TRUE(modem.commands.join('|').contains("ATH")) << modem.commands.join('|').toStdString();
  EXPECT_TRUE(std::any_of(simulator.requests().begin(), simulator.requests().end(),
                          [](const ConvSimRequest& r) { return r.command == 0x85; }))
      << "the terminate request";
}

}  // namespace
