// A Connect pressed right after a Disconnect, on the real main window against the panel
// simulator: the session before says it is disconnected as soon as its terminate request is
// sent, while its line still waits for the panel's answer. Whenever that answer comes (not yet
// sent as Connect is pressed, in and waiting in the event queue, or held past its time-out and
// sent once the new session is open), the new session connects and a Read from Panel on it
// completes, over TCP/IP and over the cable alike, and the panel was told the session before
// was over before the new one opened.
#include <QEvent>
#include <QPushButton>

#include "comm/session/vexosessionmanager.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexopanel.h"
#include "sessionwindows.h"
#include "sim/vexosimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "wire/linkfakes.h"
#include "wire/port/linkport.h"
#include "wire/vexo/vexobasecommunication.h"

namespace {

using enum TConnectionStatusType;

// Runs a step as an event of high priority: before the messages already posted at normal
// priority, as a click does that comes in the same turn of the event loop as a reply.
class EarlyStep : public QObject {
 public:
  explicit EarlyStep(std::function<void()> step) : step_(std::move(step)) {}
  void post() {
    QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
  }
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    step_();
    return true;
  }

 private:
  std::function<void()> step_;
};

// When the panel's answer to the terminate request of the session before comes.
enum class TerminateAnswer {
  NotYetSent,    // Connect pressed as the Disconnect returns: nothing has run in between
  Posted,        // the answer arrived and its handling waits in the event queue
  Late,          // the panel holds it back past its time-out, until the new session is open
};

class Reconnect : public VexoPanelWindow {
 protected:
  Reconnect() : VexoPanelWindow("Again", {"PANEL1"}, true) {}

  void overCable() {
    const QString line = simulator.openPty();
    ASSERT_FALSE(line.isEmpty());
    RegIniObj().SetSerialDevice(TSerialPortUse::VexoComPort, line);
    panel()->PropPanel()->setConnection_Type(TConnectionType::ctComPort);
  }
  bool connected() {
    return waitUntil([&] {
      return manager()->SMConnectionStatus() == ctConnected && enabled("btnConnect");
    }, 30000);
  }
  QString log() const { return GetCommStatusForm()->LogLines().join('|'); }
  QString boxes() const { return shell.messages.shown.join('|'); }
  QList<quint8> commands() const {
    QList<quint8> out;
    for (const SimRequest& request : simulator.requests()) out << request.command;
    return out;
  }

  // Disconnect, then Connect again as `answer` says.
  void disconnectAndConnectAgain(TerminateAnswer answer) {
    TVexoBaseCommunication* link = CurrentVexoLink();
    switch (answer) {
      case TerminateAnswer::NotYetSent:
        form().Connect_Disconnect();
        ASSERT_EQ(manager()->SMConnectionStatus(), ctDisconnected);
        form().Connect_Disconnect();
        // A connect under way, as the window shows it.
        EXPECT_EQ(manager()->SMConnectionStatus(), ctTryingToConnect);
        EXPECT_EQ(form().findChild<QPushButton*>("btnConnect")->text(), "Disconnect");
        return;
      case TerminateAnswer::Posted: {
        bool pressed = false;
        EarlyStep press([&] {
          pressed = true;
          form().Connect_Disconnect();
        });
        // The link takes the bytes first and posts the handling of the answer they complete;
        // the Connect comes next.
        const QByteArray before = link->ReceivePacket();
        const QMetaObject::Connection arrived =
            QObject::connect(link->Port(), &ILinkPort::received, &press, [&] {
              if (link->ReceivePacket() == before) return;
              QObject::disconnect(arrived);
              press.post();
            });
        form().Connect_Disconnect();
        ASSERT_TRUE(waitUntil([&] { return pressed; })) << log().toStdString();
        return;
      }
      case TerminateAnswer::Late:
        simulator.injectOnCommand(VexoCmd::TerminateCommunications, 1,
                                  {VexoSimulator::FaultKind::Hold});
        link->SetReplyTimeOut(1000);
        form().Connect_Disconnect();
        ASSERT_TRUE(waitUntil([&] { return simulator.replyHeld(); }));
        form().Connect_Disconnect();
        ASSERT_TRUE(connected()) << log().toStdString() << " / " << boxes().toStdString();
        link->SetReplyTimeOut(TVexoBaseCommunication::kDefaultReplyTimeOutMs);
        simulator.releaseHeld();
        return;
    }
  }

  struct Row {
    const char* name;
    bool cable;
    TerminateAnswer answer;
  };

  // Connects, disconnects and connects again as the row says, then reads the panel.
  void readAfterReconnecting(const Row& row) {
    if (row.cable && panel()->PropPanel()->Connection_Type() != TConnectionType::ctComPort)
      overCable();
    form().Connect_Disconnect();
    ASSERT_TRUE(connected()) << log().toStdString() << " / " << boxes().toStdString();
    simulator.panel.clearRequests();
    shell.messages.shown.clear();
    GetCommStatusForm()->AddLogMessages({});

    disconnectAndConnectAgain(row.answer);
    ASSERT_TRUE(connected()) << log().toStdString() << " / " << boxes().toStdString();
    // The panel heard the end of the session before, then the opening of the new one.
    const QList<quint8> opening = commands();
    ASSERT_TRUE(opening.contains(VexoCmd::TerminateCommunications)) << log().toStdString();
    EXPECT_LT(opening.indexOf(VexoCmd::TerminateCommunications),
              opening.lastIndexOf(VexoCmd::InitiateSession));

    shell.messages.answer = Prompt::No;
    QTest::mouseClick(form().findChild<QPushButton*>("btnReadFromPanel"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
      return shell.messages.shown.contains("Overwrite CU data with panel data?");
    }, 60000)) << log().toStdString() << " / " << boxes().toStdString();
    EXPECT_EQ(shell.messages.shown,
              QStringList({"Read from panel complete", "Overwrite CU data with panel data?"}));
    EXPECT_TRUE(log().contains("Read from panel complete")) << log().toStdString();
    EXPECT_EQ(manager()->SMConnectionStatus(), ctConnected);
    EXPECT_TRUE(simulator.panel.sessionOpen());
    EXPECT_EQ(form().findChild<QPushButton*>("btnConnect")->text(), "Disconnect");
  }
};

TEST_F(Reconnect, AConnectRightAfterADisconnectOpensASessionThatReadsThePanel) {
  const Row rows[] = {
      {"TCP/IP, Connect at once", false, TerminateAnswer::NotYetSent},
      {"TCP/IP, Connect before the answer is handled", false, TerminateAnswer::Posted},
      {"TCP/IP, the answer after the new session opened", false, TerminateAnswer::Late},
      {"cable, Connect at once", true, TerminateAnswer::NotYetSent},
      {"cable, Connect before the answer is handled", true, TerminateAnswer::Posted},
      {"cable, the answer after the new session opened", true, TerminateAnswer::Late},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    readAfterReconnecting(row);
    closeOpenSession(shell);
  }
}

}  // namespace
