// The Communication Status window and the busy box, offscreen.
#include "ui/commwindows/commstatusform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include "wire/linkfakes.h"
#include "comm/session/vexosessionmanager.h"
#include "wire/vexo/vexoserialcommunication.h"
#include "common/recordingprompt.h"
#include "ui/commwindows/commbusyform.h"

namespace {

// The main window as far as the Cancel button reaches it: a disconnect fires its event at
// once, as the terminate reply would.
class DisconnectingWindow : public SessionMainWindow {
 public:
  void ConnectToPanel(const TExecuteEvent&) override {}
  void DisconnectFromPanel(const TExecuteEvent& aEvent) override {
    ++disconnects;
    if (aEvent) aEvent(nullptr);
  }
  void ConnectToPanelFailed() override {}
  void EnableDisableItems(bool) override {}
  void EnableCommunicationGUI(bool) override {}
  void EnableConnectionMethod(bool) override {}
  TConnectionType CurrentPanelConnectionType() override { return TConnectionType::ctTcpIp; }
  void btnConnectClick() override {}
  int disconnects = 0;
};

class StatusWindow : public ::testing::Test {
 protected:
  StatusWindow() {
    form.SetSessionManager(&manager);
    SessionServices services;
    services.mainWindow = &main;
    services.statusWindow = &form;
    manager.SetServices(services);
    form.ShowStatusForm(true);
  }
  QColor lastColour() const {
    const QTextBlock last = form.EventLog->document()->lastBlock();
    return last.begin().fragment().charFormat().foreground().color();
  }

  PromptRecorder prompts;
  TVexoSessionManager manager;
  DisconnectingWindow main;
  TCommStatusForm form;
};

TEST_F(StatusWindow, RepeatedLinesAreShownOnceAndBlockedLinesNotAtAll) {
  form.AddCommStatusMessage("Reading Panel Status");
  form.AddCommStatusMessage("Reading Panel Status");
  form.OnLinkInfo(nullptr, " ");
  form.OnLinkInfo(nullptr, "Event History");
  form.OnLinkInfo(nullptr, "Event History");
  EXPECT_EQ(form.LogLines(),
            (QStringList{"Reading Panel Status", " ", "(INFO) Event History"}));

  // Blocked: no progress line, but the window's own lines still.
  form.SetBlockMsg(true);
  form.AddCommStatusMessage("Sending Panel Configuration");
  form.MsgDisplay("Migrated");
  form.MsgDisplay("Migrated");
  form.ProcessComplete("Validation is completed.");
  EXPECT_EQ(form.LogLines().mid(3), (QStringList{"Migrated", "Migrated", "Validation is completed."}));

  // Shown again after a window covered it, the window keeps its log.
  const QStringList kept = form.LogLines();
  form.hide();
  form.show();
  EXPECT_EQ(form.LogLines(), kept);
  // The next operation shows it afresh.
  form.hide();
  form.ShowStatusForm(true);
  EXPECT_TRUE(form.LogLines().isEmpty());
  EXPECT_FALSE(form.BlockMsg());
  EXPECT_EQ(form.MultiButtonCaption(), "Cancel");
  EXPECT_FALSE(form.btnSaveFile->isEnabled());
}

// The completion line tells how the operation went: blue when clean, olive " with Retries!"
// after a retransmission, red after a link error, which outweighs retries; a completion that
// retries got through says so in either colour.
TEST_F(StatusWindow, TheCompletionLineIsColouredByHowTheOperationWent) {
  struct Case {
    int retries;
    int errors;
    QString line;
    QColor colour;
  };
  const Case cases[] = {
      {0, 0, "Mapping Upload Complete", QColor(0, 0, 255)},
      {2, 0, "Mapping Upload Complete with Retries!", QColor(0x80, 0x80, 0)},
      {1, 1, "Mapping Upload Complete with Retries!", QColor(255, 0, 0)},
      {0, 1, "Mapping Upload Complete", QColor(255, 0, 0)},
  };
  for (const Case& c : cases) {
    form.hide();
    form.ShowStatusForm(true);
    for (int i = 0; i < c.retries; ++i) form.OnLinkInfo(nullptr, "Retransmitting . . .");
    for (int i = 0; i < c.errors; ++i) form.OnLinkError(nullptr, 5003, "NACK A", true);
    EXPECT_EQ(form.lblRetryCount->text(), QString::number(c.retries));
    EXPECT_EQ(form.lblErrorCount->text(), QString::number(c.errors));
    form.ProcessComplete("Mapping Upload Complete");
    EXPECT_EQ(form.LogLines().last(), c.line);
    EXPECT_EQ(lastColour(), c.colour);
    // The retransmission is logged once however often it came.
    EXPECT_EQ(form.LogLines().count("(INFO) Retransmitting . . ."), c.retries ? 1 : 0);
    if (c.errors) {
      EXPECT_TRUE(form.LogLines().contains("(ERROR) 5003 : NACK A"));
    }
    EXPECT_EQ(form.MultiButtonCaption(), "Close");
    EXPECT_TRUE(form.btnSaveFile->isEnabled());
  }
  // Close now closes the window.
  QTest::mouseClick(form.btbnMulti, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
}

// Shown for an operation that a window holding the program started (the diagnostics window's
// refresh), the window holds the program in turn: under a window manager the other window's
// modality would leave its Cancel, its Close and its boxes dead. Shown from the main window it
// holds nothing.
TEST_F(StatusWindow, ShownOverAWindowThatHoldsTheProgramItTakesTheClicks) {
  form.hide();
  form.ShowStatusForm(true);
  EXPECT_EQ(form.windowModality(), Qt::NonModal);
  QDialog holder;
  Qt::WindowModality shownOver = Qt::NonModal;
  QTimer::singleShot(0, &holder, [&] {
    form.hide();
    form.ShowStatusForm(true);
    shownOver = form.windowModality();
    EXPECT_EQ(QApplication::activeModalWidget(), &form);
    form.hide();
    holder.reject();
  });
  holder.exec();
  EXPECT_EQ(shownOver, Qt::ApplicationModal);
  form.ShowStatusForm(true);
  EXPECT_EQ(form.windowModality(), Qt::NonModal);
}

TEST_F(StatusWindow, TheWindowFollowsTheLinkUntilTheOperationEnds) {
  FakePort port;
  TVexoSerialCommunication link(&port);
  form.AssignCallbacks(&link, false);
  link.ReportInfo("Retransmitting . . .");
  link.ReportError(999, "Write failed");
  EXPECT_EQ(form.RetryCount(), 1);
  EXPECT_EQ(form.ErrorCount(), 1);
  form.ProcessComplete("Done");
  link.ReportInfo("Retransmitting . . .");
  EXPECT_EQ(form.RetryCount(), 1);
  EXPECT_FALSE(link.OnInfo);
}

// Showing the window attaches it to the link its session uses now, not to any other.
TEST(StatusWindowSessionLink, ShowingTheWindowFollowsTheSessionsCurrentLink) {
  class OneLinkSession : public StatusWindowSession {
   public:
    TConnectionStatusType ConnectionStatus() override { return TConnectionStatusType::ctConnected; }
    TVexoBaseCommunication* CurrentLink() override { return link; }
    void CancelOperation() override {}
    void StatusWindowClosed() override {}
    TVexoBaseCommunication* link = nullptr;
  };
  FakePort port;
  TVexoSerialCommunication link(&port);
  OneLinkSession session;
  TCommStatusForm form;
  form.ShowStatusForm(true);  // no session yet: nothing to follow
  EXPECT_FALSE(link.OnInfo);
  form.hide();
  session.link = &link;
  form.SetSessionManager(&session);
  form.ShowStatusForm(true);
  link.ReportInfo("Reading Panel Status");
  EXPECT_EQ(form.LogLines(), QStringList{"(INFO) Reading Panel Status"});
}

// Cancel closes a window with no session; otherwise it asks, and Yes ends the running write
// (whose completion then never fires) or read through a disconnect.
TEST_F(StatusWindow, CancelAsksAndDisconnects) {
  struct Case {
    TConnectionStatusType state;
    Prompt::Button answer;
    bool writing;
    int questions;
    int disconnects;
  };
  const Case cases[] = {
      {TConnectionStatusType::ctDisconnected, Prompt::Yes, false, 0, 0},
      {TConnectionStatusType::ctTryingToConnect, Prompt::Yes, false, 0, 0},
      {TConnectionStatusType::ctConnected, Prompt::No, true, 1, 0},
      {TConnectionStatusType::ctConnected, Prompt::Yes, true, 1, 1},
      {TConnectionStatusType::ctConnected, Prompt::Yes, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    form.hide();
    form.ShowStatusForm(true);
    prompts.shown.clear();
    prompts.answer = c.answer;
    main.disconnects = 0;
    manager.SetSMConnectionStatus(c.state);
    int written = 0;
    int read = 0;
    manager.OnConfiguration_DownloadReady =
        c.writing ? TExecuteEvent([&](QObject*) { ++written; }) : TExecuteEvent();
    manager.OnConfiguration_UploadReady = [&](QObject*) { ++read; };

    QTest::mouseClick(form.btbnMulti, Qt::LeftButton);
    EXPECT_EQ(prompts.shown.size(), c.questions);
    if (c.questions) {
      EXPECT_EQ(prompts.shown.first(), "Are you sure that you want to disconnect?");
    }
    EXPECT_EQ(main.disconnects, c.disconnects);
    EXPECT_EQ(form.isVisible(), c.questions > 0);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(read, 0);
    if (c.disconnects) {
      // Only the operation running is abandoned.
      EXPECT_FALSE(manager.OnConfiguration_DownloadReady);
      EXPECT_EQ(static_cast<bool>(manager.OnConfiguration_UploadReady), c.writing);
      // The abandoned write's end step closes the log.
      if (c.writing) {
        EXPECT_EQ(form.MultiButtonCaption(), "Close");
      }
    } else if (c.questions) {
      // Answered No: the write goes on and still reports its end.
      EXPECT_TRUE(manager.OnConfiguration_DownloadReady);
    }
  }
}

TEST_F(StatusWindow, ClosingTheWindowRefreshesTheMainWindow) {
  int refreshed = 0;
  manager.OnCloseCommunication = [&] { ++refreshed; };
  form.close();
  EXPECT_EQ(refreshed, 1);
}

// ".txt" is added only to a name without it; every line is one text line.
TEST_F(StatusWindow, SavingTheLogWritesOneLinePerLogLine) {
  QTemporaryDir dir;
  form.AddCommStatusMessage("Reading Panel Status");
  form.AddCommStatusMessage("Gr\u00fc\u00dfe");
  struct Case {
    QString chosen;
    QString written;
  };
  for (const Case& c : {Case{"report.txt", "report.txt"}, Case{"log", "log.txt"},
                        Case{"upper.TXT", "upper.TXT"}}) {
    prompts.shown.clear();
    form.chooseLogFile = [&] { return dir.filePath(c.chosen); };
    QTest::mouseClick(form.btnSaveFile, Qt::LeftButton);  // disabled until the end
    EXPECT_FALSE(QFile::exists(dir.filePath(c.written)));
    form.ProcessComplete(QString());
    QTest::mouseClick(form.btnSaveFile, Qt::LeftButton);
    QFile file(dir.filePath(c.written));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.written.toStdString();
    EXPECT_EQ(file.readAll(), QByteArray("Reading Panel Status\nGr\xfc\xdf" "e\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath(c.written + ".txt")));
    EXPECT_EQ(prompts.shown, QStringList{"Logfile is saved successfully."});
    form.hide();
    form.ShowStatusForm(true);
    form.AddCommStatusMessage("Reading Panel Status");
    form.AddCommStatusMessage("Gr\u00fc\u00dfe");
  }
  // A file that cannot be written is reported, not announced as saved.
  prompts.shown.clear();
  EXPECT_FALSE(form.SaveLog(dir.filePath("missing/folder/log")));
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_NE(prompts.shown.first(), "Logfile is saved successfully.");
}

// The busy box closes by itself once the link is free, logging each look; Cancel gives up.
TEST_F(StatusWindow, TheBusyBoxWaitsForTheLinkToBeFree) {
  FakePort port;
  TVexoSerialCommunication link(&port);
  link.OnDataReady = [](const QByteArray&) {};
  TBusyForm box(&form);
  box.SetCommunicationObject(&link);
  box.Timer1Timer();
  box.Timer1Timer();
  EXPECT_EQ(form.LogLines(), (QStringList{"Busy timer", "Busy timer"}));
  link.OnDataReady = nullptr;
  box.Timer1Timer();
  EXPECT_EQ(box.result(), QDialog::Accepted);
  EXPECT_FALSE(box.Timer1.isActive());
  EXPECT_EQ(form.LogLines().mid(2), (QStringList{"Busy timer", "Busy timer wait complete"}));

  // Through the session's wait: a busy link kept busy until Cancel is pressed.
  link.OnDataReady = [](const QByteArray&) {};
  BusyFormWait wait(&form);
  QTimer::singleShot(50, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = dynamic_cast<TBusyForm*>(w); b && b->isVisible())
        QTest::mouseClick(b->btnCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(wait.WaitWhileBusy(&link));
  link.OnDataReady = nullptr;
  EXPECT_TRUE(wait.WaitWhileBusy(&link));
}

}  // namespace

namespace {

// The findings of the validation before a write are long lines: the log shows them from their
// start, at its foot, not scrolled to their ends.
TEST_F(StatusWindow, LongLinesShowFromTheirStartAtTheFootOfTheLog) {
  form.SetWindowDisplay("Configuration Errors", true);
  QStringList lines;
  for (int i = 1; i <= 30; ++i)
    lines << QString("Error : %1").arg(i)
          << "Your CU panel configuration is using PHD Device types that are not compatible with "
             "the firmware on your physical panel. Either update your panel firmware or remove "
             "the incompatible PHD Device types and try again.";
  form.AddLogMessages(lines);
  QApplication::processEvents();
  ASSERT_GT(form.EventLog->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(form.EventLog->horizontalScrollBar()->value(), 0);
  QScrollBar* vertical = form.EventLog->verticalScrollBar();
  ASSERT_GT(vertical->maximum(), 0);
  // The last line in sight.
  EXPECT_GE(vertical->value(), vertical->maximum() - form.EventLog->fontMetrics().height());
}

}  // namespace
