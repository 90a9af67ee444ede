// A conventional history read stopped before its last page (Exit, Hang Up, a line that dies)
// keeps nothing of the pages read: the panel's history file stays byte for byte as the last
// complete read left it, and the log says the read kept nothing.
#include <QFile>
#include <QPlainTextEdit>

#include "comm/conventional/communication.h"
#include "convline.h"
#include "ui/commwindows/formcommunication.h"

namespace {

enum class Stop { Exit, HangUp, LineCut };
const char* const kStopNames[] = {"Exit", "HangUp", "LineCut"};

class HistoryStop : public ::testing::TestWithParam<Stop> {
 protected:
  void SetUp() override {
    shell.showPanel("KORR", TPanelType::Korr502, "Road");
    LinkToConvSimulator(shell, simulator);
    ASSERT_TRUE(SelectKorrPanel(shell, shell.node("KORR")));
    // Four pages of three records.
    simulator.panel.fillHistory(12);
    simulator.panel.historyPageSize = 3;
  }

  TCommunication* link() { return shell.window().Communication(); }
  int historyRequests() {
    int count = 0;
    for (const ConvSimRequest& request : simulator.requests())
      count += request.command == ConvCmd::EventHistory;
    return count;
  }
  QByteArray historyFile() {
    if (historyPath.isEmpty()) historyPath = VexoFiles().PanelHistoryFileName("KORR");
    QFile file(historyPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  bool ended() {
    return waitUntil([&] { return !link()->OperationOpen() && !link()->RequestInFlight(); },
                     60000);
  }

  ShellProject shell{TChannel::Vexo_Mavro};
  ConvSimulator simulator;
  QString historyPath;  // named while the project is open
};

TEST_P(HistoryStop, KeepsNothingOfTheReadAndSaysSo) {
  const Stop stop = GetParam();
  shell.messages.answer = Prompt::Yes;
  // A complete read first: the file then holds its events.
  {
    ModalScript previews({[](QDialog* d) { d->reject(); }});
    shell.window().Item("mnuReadPanelHistory")->trigger();
    ASSERT_TRUE(ended()) << shell.messages.shown.join('|').toStdString();
  }
  const QByteArray before = historyFile();
  ASSERT_TRUE(before.contains("State=\"Activation\"") ||
              before.contains("State=\"Restoration\""))
      << before.left(300).toStdString();
  const int firstRead = historyRequests();
  ASSERT_GE(firstRead, 4);

  // The second read: its first page comes, the next one is held.
  ModalScript previews({});
  simulator.holdReplies();
  link()->SetReplyTimeOut(stop == Stop::LineCut ? 1500 : 120000);
  shell.window().Item("mnuReadPanelHistory")->trigger();
  for (;;) {
    ASSERT_TRUE(waitUntil([&] { return simulator.replyHeld(); }, 30000));
    if (historyRequests() >= firstRead + 2) break;
    simulator.releaseReplies();
    simulator.holdReplies();
  }
  ASSERT_TRUE(link()->OperationOpen());
  shell.messages.shown.clear();
  switch (stop) {
    case Stop::Exit:
      EXPECT_TRUE(shell.window().close());
      shell.form.reset();
      break;
    case Stop::HangUp:
      shell.window().Item("mnuHangUp")->trigger();
      simulator.dropHeldReplies();
      ASSERT_TRUE(ended());
      break;
    case Stop::LineCut:
      // The line dies: the held reply never comes, and the read gives up on its own.
      simulator.answerOnly(0);
      simulator.dropHeldReplies();
      ASSERT_TRUE(ended());
      break;
  }
  drainEvents();
  EXPECT_EQ(historyFile(), before);
  if (shell.form) {
    EXPECT_TRUE(shell.window().FormCommunication()->MemoComm->toPlainText().contains(
        "The event history read was stopped: nothing of it was saved."));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStop, HistoryStop,
                         ::testing::Values(Stop::Exit, Stop::HangUp, Stop::LineCut),
                         [](const auto& info) { return std::string(kStopNames[int(info.param)]); });

}  // namespace
