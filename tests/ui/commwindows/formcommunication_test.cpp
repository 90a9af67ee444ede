// The conventional communication log window over a link on a port double.
#include "ui/commwindows/formcommunication.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "comm/conventional/communication.h"
#include "wire/conventional/convframe.h"
#include "wire/linkfakes.h"
#include "common/recordingprompt.h"
#include "common/temphome.h"
#include "foundation/settings/inifile.h"

namespace {

// Gives the link fixed answers in place of a real panel, and records each EnableUpdate call so a
// test can check both the value and how often it came.
class PanelDouble : public ConvLinkPanel {
 public:
  Family PanelFamily() override { return Family::Brell; }
  QString GetPanelName() override { return QStringLiteral("P1"); }
  TPanelType Panel_Type() override { return TPanelType::Brell302; }
  int GetNumIDCZones() override { return 3; }
  QString PhoneNumber() override { return {}; }
  TPropPanel* PropPanel() override { return nullptr; }
  bool NewStatus(const QString&) override { return true; }
  bool SaveStatus() override { return true; }
  bool SavePanel() override { return true; }
  void EnableUpdate(bool aEnable) override { enableUpdateCalls << aEnable; }
  QList<bool> enableUpdateCalls;
};

struct CommunicationLog : ::testing::Test {
  // "Yes": a direct cable; "No": a modem line.
  void start(const char* useComport) {
    // Written to disk before the link and the window are made, so the setting is in place whenever
    // they read it.
    TIniFile ini(home.file("Zorvik.INI"));
    ini.WriteString("Communication", "UseComport", useComport);
    ini.UpdateFile();
    link = std::make_unique<TCommunication>(&port, nullptr, 0);
    form = std::make_unique<TFormCommunication>(link.get());
    form->OnModemLightOff = [this] { ++modemLightOffs; };
    form->show();
  }
  // An empty log gives one empty string, not an empty list, because split keeps empty parts.
  QStringList lines() const { return form->MemoComm->toPlainText().split('\n'); }

  // Members go in reverse order at the end: the window first, then the link it watches, then the
  // panel and the port the link points to.
  TempHome home;
  PromptRecorder prompts;
  FakePort port;
  PanelDouble panel;
  std::unique_ptr<TCommunication> link;
  std::unique_ptr<TFormCommunication> form;
  int modemLightOffs = 0;
};

}  // namespace

TEST_F(CommunicationLog, KeepsTheNewest5000Lines) {
  start("Yes");
  for (int i = 1; i <= 5001; ++i) link->ReportInfo(QStringLiteral("line %1").arg(i));
  const QStringList shown = lines();
  ASSERT_EQ(shown.size(), 5000);
  EXPECT_EQ(shown.first(), "line 2");
  EXPECT_EQ(shown.last(), "line 5001");
}

TEST_F(CommunicationLog, LogsFramesAndErrorsAndPopsUpTheErrorsThatNeedTheUser) {
  start("Yes");
  // The last argument picks the heading: true logs the packet under "Received:", false under
  // "Command:".
  link->OnPacket(link.get(), QByteArray::fromHex("7E050001FBD17E"), true);
  link->OnPacket(link.get(), QByteArray::fromHex("7E04814D6D7E"), false);
  link->ReportError(3, "Packet CRC Error", false);
  // For an error, true means a box instead of a log line: this text must show in prompts and be
  // absent from the five lines.
  link->ReportError(5, "Panel Model Mismatch", true);
  EXPECT_EQ(lines(), QStringList({"Received:", "[7E][05][00][01][FB][D1][7E]", "Command:",
                                  "[7E][04][81][4D][6D][7E]", "Packet CRC Error"}));
  EXPECT_EQ(prompts.shown, QStringList({"Panel Model Mismatch"}));
}

TEST_F(CommunicationLog, ExitHidesTheWindowAndTheLogGoesOn) {
  start("Yes");
  form->btnExit->click();
  EXPECT_TRUE(form->Closed);
  EXPECT_FALSE(form->isVisible());
  link->ReportInfo("still running");
  EXPECT_EQ(lines().last(), "still running");
  form->show();
  EXPECT_FALSE(form->Closed);
}

TEST_F(CommunicationLog, DialClearsTheLogAndStartsTheOperationOnlyWithAPanel) {
  start("Yes");
  link->ReportInfo("old line");
  form->SetCommand(ConvOperation::ReadStatus);
  // Without a panel the log is still cleared, but nothing may reach the port.
  form->Dial();
  EXPECT_EQ(form->MemoComm->toPlainText(), "");
  EXPECT_TRUE(port.writes.empty());

  form->SetPanel(&panel);
  EXPECT_EQ(link->Panel, &panel);
  form->Dial();
  EXPECT_EQ(link->Command(), ConvOperation::ReadStatus);
  EXPECT_FALSE(port.writes.empty()) << "the session request goes out";
}

// On a direct cable Hang Up ends the session; on a modem line it also hangs the line up and
// puts the modem light out.
TEST_F(CommunicationLog, HangUpEndsTheSessionAndOnAModemTheCall) {
  const struct {
    const char* useComport;
    bool terminateSent;
    int lightOffs;
  } cases[] = {{"Yes", true, 0}, {"No", false, 1}};
  for (const auto& c : cases) {
    // The port, the panel and the counter outlive each start, so what one case left is cleared
    // before the next.
    port.writes.clear();
    modemLightOffs = 0;
    panel.enableUpdateCalls.clear();
    start(c.useComport);
    form->SetPanel(&panel);
    form->btnHangUp->click();
    EXPECT_EQ(panel.enableUpdateCalls, QList<bool>({true})) << c.useComport;
    // The empty check comes first because back() needs an element; no writes at all counts as no
    // terminate sent.
    const bool terminated =
        !port.writes.empty() && port.writes.back() == FrameConvDataStream(QByteArray::fromHex("0485"));
    EXPECT_EQ(terminated, c.terminateSent) << c.useComport;
    EXPECT_EQ(modemLightOffs, c.lightOffs) << c.useComport;
    EXPECT_TRUE(lines().contains("Hang Up") == (c.lightOffs == 1)) << c.useComport;
  }
}

TEST_F(CommunicationLog, AWindowThatIsGoneGetsNoMoreLines) {
  start("Yes");
  form.reset();
  // Destroying the window, unlike hiding it, must take its callback off the link, which lives on.
  EXPECT_FALSE(link->OnInfo);
  link->ReportInfo("after the window");  // must not reach a freed window
}
