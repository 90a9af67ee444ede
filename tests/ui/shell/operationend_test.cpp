// How an addressable operation ends, through the main window against the panel simulator: the
// session open before or opened by the operation itself over every connection type, the
// operation's replies all answered, one lost and resent, one refused and then answered, the
// line cut under it or the operation cancelled, for every operation the window starts on a
// panel. Its last message, its question and what it leaves in the project follow from how it
// went, and from nothing else: a write that connected by itself is complete when every
// record is acknowledged, and a read that needed a resend is offered like any other. The
// diagnostics window's refresh ends the same way, in that window: its pages take commands
// again whatever happened, and only a complete upload replaces what the diagnostics knew.
#include <QAction>
#include <QDockWidget>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <map>
#include <sstream>

#include "comm/session/sessionfakes.h"
#include "comm/session/vexosessionmanager.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexopanel.h"
#include "operationroad.h"
#include "projectfixture.h"
#include "reports/filters/basefilter.h"
#include "reports/frame/reportpreview.h"
#include "reports/previewwatcher.h"
#include "sessionwindows.h"
#include "sim/vexosimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/shell/messageboxprompt.h"
#include "wire/linkfakes.h"
#include "wire/vexo/vexobasecommunication.h"

namespace {

using enum TConnectionStatusType;
using FaultKind = VexoSimulator::FaultKind;

enum class Happening { Clean, LostAndResent, RefusedThenAnswered, Cut, Cancel };
const char* const kHappeningNames[] = {"Clean", "LostAndResent", "RefusedThenAnswered", "Cut",
                                       "Cancel"};
constexpr Happening kHappenings[] = {Happening::Clean, Happening::LostAndResent,
                                     Happening::RefusedThenAnswered, Happening::Cut,
                                     Happening::Cancel};

struct Row {
  TConnectionType type;
  bool connectedFirst;
  Happening happening;
  Operation operation;
};

std::vector<Row> rows() {
  std::vector<Row> all;
  // Connected first over TCP/IP; connected on demand over each connection type.
  std::vector<std::pair<TConnectionType, bool>> reaches = {{TConnectionType::ctTcpIp, true}};
  for (int type = 0; type < enumType<TConnectionType>().count(); ++type)
    reaches.push_back({static_cast<TConnectionType>(type), false});
  for (const auto& [type, first] : reaches)
    for (const Happening happening : kHappenings)
      for (const Operation& operation : operations())
        all.push_back({type, first, happening, operation});
  return all;
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  const Row& row = info.param;
  return (enumToStr(row.type).mid(2) + (row.connectedFirst ? "First_" : "OnDemand_") +
          kHappeningNames[static_cast<int>(row.happening)] + "_" + row.operation.name)
      .toStdString();
}


class OperationEnd : public OperationRoad, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    const Row& row = GetParam();
    ASSERT_NE(row.operation.command, 0)
        << "no request known for " << row.operation.name.toStdString();
    setUpRoad(row.type, row.operation.ends == Ends::Diagnostics);
  }
};

TEST_P(OperationEnd, EndsAsItWent) {
  const Row& row = GetParam();
  const Operation& op = row.operation;
  const bool completes = row.happening == Happening::Clean ||
                         row.happening == Happening::LostAndResent ||
                         row.happening == Happening::RefusedThenAnswered;
  if (row.connectedFirst) {
    QTest::mouseClick(form().findChild<QPushButton*>("btnConnect"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
      return manager()->SMConnectionStatus() == ctConnected && enabled("btnConnect");
    }, 20000)) << log().toStdString() << " / " << said().toStdString();
  }
  // The panel's entry is not "Read" before; the panel file as the project holds it.
  ASSERT_FALSE(projectText().contains("Status=\"Read\""));
  const QByteArray panelBefore = panelFile();
  const QByteArray diagnosticBefore = diagnosticFile();

  switch (row.happening) {
    case Happening::Clean:
    case Happening::Cut: break;
    case Happening::LostAndResent:
      simulator.injectOnCommand(op.command, op.nth, {FaultKind::Drop});
      break;
    case Happening::RefusedThenAnswered:
      simulator.injectOnCommand(op.command, op.nth, {FaultKind::Nack, 1});
      break;
    case Happening::Cancel:
      // The reply is held back long enough for the user to cancel the operation waiting for it.
      simulator.injectOnCommand(op.command, op.nth, {FaultKind::Delay, 60000});
      break;
  }
  int seen = 0;
  QObject::connect(&simulator, &VexoSimulator::requestAnswered, &simulator, [&] {
    if (simulator.requests().back().command != op.command || ++seen != op.nth) return;
    if (row.happening == Happening::Cut) cutLine(row.type);
    if (row.happening == Happening::Cancel)
      QTimer::singleShot(0, &simulator, [] {
        auto* cancel = GetCommStatusForm()->findChild<QPushButton*>("btbnMulti");
        if (cancel) QTest::mouseClick(cancel, Qt::LeftButton);
      });
  });

  PreviewWatcher previews;
  takeFiltersAsOffered();
  shell.messages.shown.clear();

  // The operation is over once the window takes commands again with the session as the
  // operation leaves it, and the sign of its end is there.
  const bool staysConnected = row.connectedFirst && completes;
  const auto over = [&] {
    if (!enabled("btnConnect") || !enabled("btnReadFromPanel") || !enabled("mnuVexoCommunication"))
      return false;
    if (manager()->SMConnectionStatus() != (staysConnected ? ctConnected : ctDisconnected))
      return false;
    if (completes) {
      switch (op.ends) {
        case Ends::Read: return said().contains("Overwrite CU data with panel data?");
        case Ends::Write: return logged("Write to panel complete");
        case Ends::Report:
        case Ends::DifferenceRead: return previews.shown() > 0;
        case Ends::Diagnostics:
          return logged("Diagnostics Upload Complete") && diagnosticsTakeCommands();
      }
    }
    if (row.happening == Happening::Cut && !said().contains(kRetryFailed)) return false;
    if (op.ends == Ends::Diagnostics && !diagnosticsTakeCommands()) return false;
    return op.ends != Ends::Write || said().contains(kPartial);
  };
  const auto why = [&] {
    std::ostringstream out;
    out << log().toStdString() << "\n / " << said().toStdString() << "\n / connect "
        << enabled("btnConnect") << " read " << enabled("btnReadFromPanel") << " menu "
        << enabled("mnuVexoCommunication") << " state " << int(manager()->SMConnectionStatus())
        << " previews " << previews.shown() << " diagnostics " << diagnosticsTakeCommands();
    return out.str();
  };
  bool ended = false;
  QStringList faultsBefore, faultsAfter;
  if (op.ends == Ends::Diagnostics) {
    // The technician opens the diagnostics window and refreshes its Device Faults page; the
    // window is modal, so its end is awaited and looked at while it is open.
    whenDiagnosticsShown([&](TFormDiagnostics& window) {
      window.PageControl()->setCurrentWidget(window.Page("tbsDeviceTroubles"));
      faultsBefore = deviceFaultRows(window);
      QTest::mouseClick(window.Page("tbsDeviceTroubles")->RefreshButton(), Qt::LeftButton);
      ended = waitUntil(over, 60000);
      if (!ended) ADD_FAILURE() << why();
      for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
      faultsAfter = deviceFaultRows(window);
    });
  }
  start(op.trigger);
  if (op.ends != Ends::Diagnostics) {
    ended = waitUntil(over, 60000);
    ASSERT_TRUE(ended) << why();
  }
  ASSERT_TRUE(ended);
  // Whatever was posted at the end has been shown.
  for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();

  const QStringList shown = shell.messages.shown;
  switch (op.ends) {
    case Ends::Read:
    case Ends::DifferenceRead: {
      const bool read = op.ends == Ends::Read;
      EXPECT_EQ(shown.contains("Overwrite CU data with panel data?"), completes && read)
          << said().toStdString();
      EXPECT_EQ(shown.count("Read from panel complete"), completes && read ? 1 : 0)
          << said().toStdString();
      EXPECT_EQ(logged("Read from panel complete"), completes) << log().toStdString();
      // Only a read that completed marks the panel "Read"; one broken off leaves its file.
      EXPECT_EQ(projectText().contains("Status=\"Read\""), completes);
      if (!completes) {
        EXPECT_EQ(panelFile(), panelBefore);
      }
      if (!read) {
        EXPECT_EQ(previews.shown(), completes ? 1 : 0);
      }
      break;
    }
    case Ends::Write:
      EXPECT_EQ(logged("Write to panel complete"), completes) << log().toStdString();
      // Broken off after its panel record, the write says once that the panel holds part of it.
      EXPECT_EQ(shown.count(kPartial), completes ? 0 : 1) << said().toStdString();
      EXPECT_EQ(panelFile(), panelBefore);
      break;
    case Ends::Report:
      EXPECT_EQ(previews.shown(), completes ? 1 : 0) << said().toStdString();
      EXPECT_EQ(panelFile(), panelBefore);
      break;
    case Ends::Diagnostics: {
      EXPECT_EQ(logged("Diagnostics Upload Complete"), completes) << log().toStdString();
      EXPECT_EQ(panelFile(), panelBefore);
      // A complete refresh lists the devices the panel has; one broken off keeps the list, and
      // the devices the last refresh found, in the window and in the diagnostics' file.
      EXPECT_FALSE(faultsBefore.isEmpty());
      if (completes) {
        EXPECT_NE(faultsAfter, faultsBefore);
        EXPECT_NE(diagnosticFile(), diagnosticBefore);
      } else {
        EXPECT_EQ(faultsAfter, faultsBefore);
        EXPECT_EQ(diagnosticFile(), diagnosticBefore);
      }
      // What the diagnostics know of the panel's devices, as the project keeps it once the
      // window lets go of the panel and takes it up again.
      shell.tree().setCurrentItem(shell.root());
      shell.tree().setCurrentItem(shell.node("TARN"));
      TVexoPanel* known = form().DiagnosticPanel();
      ASSERT_TRUE(known);
      EXPECT_EQ(known->FindDevice(1, 5), completes);
      EXPECT_EQ(known->FindDevice(2, 7), completes);
      EXPECT_EQ(known->FindDevice(1, 9), !completes);
      break;
    }
  }
  // A cut says so once; nothing speaks of a failure after an operation that completed.
  EXPECT_EQ(shown.count(kRetryFailed), row.happening == Happening::Cut ? 1 : 0)
      << said().toStdString();
  // One that recovered by sending a request again says so in its last line, whatever the
  // panel did first (no reply, or a refusal counted as an error).
  if (completes && row.happening != Happening::Clean) {
    EXPECT_TRUE(log().contains(" with Retries!")) << log().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, OperationEnd, ::testing::ValuesIn(rows()), rowName);

// ---- A question the technician leaves open, or answers, while the operation runs ----

const QString kCancelQuestion = "Are you sure that you want to disconnect?";

// The question of the Communication Status window's Cancel is a real message box, open while
// `whileOpen` runs on it, as a technician reads it; every other text is answered by the
// recorder, and each question's default button is kept.
class CancelQuestionBox : public Prompt {
 public:
  explicit CancelQuestionBox(PromptRecorder& recorder) : recorder_(recorder) { setPrompt(this); }
  ~CancelQuestionBox() override { setPrompt(&recorder_); }
  CancelQuestionBox(const CancelQuestionBox&) = delete;
  CancelQuestionBox& operator=(const CancelQuestionBox&) = delete;

  Button message(Kind kind, const QString& title, const QString& text, int buttons,
                 Button defaultButton) override {
    if (text != kCancelQuestion) {
      if (open && (buttons & Yes)) askedUnder << text;
      if (buttons & Yes) defaults[text] = defaultButton;
      return recorder_.message(kind, title, text, buttons, defaultButton);
    }
    recorder_.shown << text;
    open = true;
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box && whileOpen) whileOpen(*box);
    });
    TMessageBoxPrompt boxes;
    answer = boxes.message(kind, title, text, buttons, defaultButton);
    open = false;
    return answer;
  }
  void beep() override { recorder_.beep(); }

  std::function<void(QMessageBox&)> whileOpen;
  bool open = false;
  QStringList askedUnder;  // questions asked while the cancel question was open
  std::map<QString, Button> defaults;
  Button answer = NoButton;

 private:
  PromptRecorder& recorder_;
};

enum class Asked { CancelNo, CancelYes, CancelOpenTillCut, ExitNo, ExitYes };
const char* const kAskedNames[] = {"CancelNo", "CancelYes", "CancelOpenTillCut", "ExitNo",
                                   "ExitYes"};

struct QuestionRow {
  Asked asked;
  Operation operation;
};

std::vector<QuestionRow> questionRows() {
  std::vector<QuestionRow> all;
  for (const Operation& operation : operations()) {
    // The diagnostics window's refresh has a Cancel of its own.
    if (operation.ends == Ends::Diagnostics) continue;
    for (const Asked asked : {Asked::CancelNo, Asked::CancelYes, Asked::CancelOpenTillCut})
      all.push_back({asked, operation});
    // Exit asks first while a read or a write runs.
    if (operation.ends != Ends::Report)
      for (const Asked asked : {Asked::ExitNo, Asked::ExitYes}) all.push_back({asked, operation});
  }
  return all;
}

class OperationQuestion : public OperationRoad,
                          public ::testing::WithParamInterface<QuestionRow> {
 protected:
  void SetUp() override {
    setUpRoad(TConnectionType::ctTcpIp, false);
    // The panel's reply is held back while the technician is asked: no time-out meanwhile.
    shortenLinks(20000);
  }
};

// A reply time-out's worth of the short links: long enough for a read or write to run on.
constexpr int kQuietMs = kReplyTimeOutMs;

TEST_P(OperationQuestion, NothingAnsweredForTheOperationUnderAnOpenQuestion) {
  const QuestionRow& row = GetParam();
  const Operation& op = row.operation;
  const bool cancel = row.asked == Asked::CancelNo || row.asked == Asked::CancelYes ||
                      row.asked == Asked::CancelOpenTillCut;
  const bool completes = row.asked == Asked::CancelNo || row.asked == Asked::ExitNo;
  const QByteArray panelBefore = panelFile();
  CancelQuestionBox boxes(shell.messages);
  simulator.injectOnCommand(op.command, op.nth, {FaultKind::Hold});
  PreviewWatcher previews;
  takeFiltersAsOffered();
  shell.messages.shown.clear();
  start(op.trigger);
  ASSERT_TRUE(waitUntil([&] { return simulator.replyHeld(); }, 30000)) << log().toStdString();

  if (cancel) {
    int sent = 0;
    bool moved = false;
    QPointer<QMessageBox> question;
    boxes.whileOpen = [&](QMessageBox& box) {
      question = &box;
      if (row.asked == Asked::CancelOpenTillCut) {
        // The line goes while the technician reads: the question goes with the operation.
        cutLine(TConnectionType::ctTcpIp);
        EXPECT_TRUE(waitUntil([&] { return !question || !question->isVisible(); }, 30000))
            << log().toStdString();
        return;
      }
      // The panel answers while the question is open: the operation waits for the answer,
      // longer than a reply time-out of the links, with nothing more sent.
      sent = int(simulator.requests().size());
      simulator.releaseHeld();
      const auto sentMore = [&] { return int(simulator.requests().size()) != sent; };
      EXPECT_TRUE(waitUntil([&] { return CurrentVexoLink()->ReplyKept() || sentMore(); }, 30000));
      moved = waitUntil(sentMore, kQuietMs);
      if (row.asked == Asked::CancelNo)
        QTest::keyClick(&box, Qt::Key_Return);
      else
        QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
    };
    auto* button = GetCommStatusForm()->findChild<QPushButton*>("btbnMulti");
    ASSERT_TRUE(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_FALSE(boxes.open);
    EXPECT_TRUE(question.isNull() || !question->isVisible());
    EXPECT_FALSE(moved) << "the operation went on under the open question";
    if (row.asked == Asked::CancelOpenTillCut) {
      EXPECT_EQ(boxes.answer, Prompt::No);
    }
  } else {
    const QString asked = op.ends == Ends::Write
                              ? "The panel is being written. Stopping now leaves it half-written, "
                                "and it must be written again. Stop it and exit?"
                              : "A read or write with the panel is under way. Stop it and exit?";
    shell.messages.answer = row.asked == Asked::ExitYes ? Prompt::Yes : Prompt::No;
    if (row.asked == Asked::ExitNo) {
      EXPECT_FALSE(form().close());
      EXPECT_TRUE(form().isVisible());
      simulator.releaseHeld();
    } else {
      // The operation waits for the held reply, its time-out running, when the user exits.
      ASSERT_TRUE(CurrentVexoLink()->ReplyTimerActive());
      // The program's own loop runs, as in the program, and ends with the exit; a program left
      // waiting behind a window is ended here after a while, and fails.
      form().ExitProgram = [] { QCoreApplication::exit(0); };
      QTimer::singleShot(0, &form(), [this] { form().Item("mnuExit")->trigger(); });
      QTimer guard;
      guard.setSingleShot(true);
      QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
      guard.start(20000);
      EXPECT_EQ(QApplication::exec(), 0) << "the program did not end";
      for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->windowTitle().toStdString();
    }
    EXPECT_EQ(shell.messages.shown.count(asked), 1) << said().toStdString();
    shell.messages.answer = Prompt::Yes;
  }
  if (row.asked == Asked::ExitYes) {
    // The program ends with its loop: nothing of the stopped operation is left to act later,
    // the reply time-out it waited with included.
    EXPECT_EQ(CurrentVexoLink()->RunningTimers(), 0);
    EXPECT_FALSE(manager()->PanelStatusTimer().isActive());
    // The exit saved the project as every exit does.
    shell.form.reset();
    EXPECT_TRUE(fileText(VexoFiles().ActivityFileName()).contains("Exiting Application"));
    return;
  }

  const auto over = [&] {
    if (!enabled("btnConnect") || !enabled("btnReadFromPanel")) return false;
    if (manager()->SMConnectionStatus() != ctDisconnected) return false;
    if (!completes) return op.ends != Ends::Write || said().contains(kPartial);
    switch (op.ends) {
      case Ends::Read: return said().contains("Overwrite CU data with panel data?");
      case Ends::Write: return logged("Write to panel complete");
      default: return previews.shown() > 0;
    }
  };
  ASSERT_TRUE(waitUntil(over, 60000)) << log().toStdString() << "\n / " << said().toStdString();
  for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
  EXPECT_EQ(boxes.askedUnder, QStringList()) << said().toStdString();
  const QStringList shown = shell.messages.shown;
  switch (op.ends) {
    case Ends::Read:
      EXPECT_EQ(shown.count("Overwrite CU data with panel data?"), completes ? 1 : 0);
      EXPECT_EQ(projectText().contains("Status=\"Read\""), completes);
      if (completes) {
        // Read from panel complete comes first; a read the technician asked to cancel is taken
        // in only on his Yes, never on the Return meant for the cancel question.
        EXPECT_LT(shown.indexOf("Read from panel complete"),
                  shown.indexOf("Overwrite CU data with panel data?"));
        EXPECT_EQ(boxes.defaults["Overwrite CU data with panel data?"],
                  cancel ? Prompt::No : Prompt::Yes);
      } else {
        EXPECT_EQ(panelFile(), panelBefore);
      }
      break;
    case Ends::Write:
      EXPECT_EQ(logged("Write to panel complete"), completes) << log().toStdString();
      EXPECT_EQ(shown.count(kPartial), completes ? 0 : 1) << said().toStdString();
      break;
    default:
      EXPECT_EQ(previews.shown(), completes ? 1 : 0) << said().toStdString();
      if (!completes) {
        EXPECT_EQ(panelFile(), panelBefore);
      }
      break;
  }
  EXPECT_EQ(shown.count(kRetryFailed), row.asked == Asked::CancelOpenTillCut ? 1 : 0)
      << said().toStdString();
  // A cancelled operation's log says so, after the disconnect it started.
  const QStringList lines = GetCommStatusForm()->LogLines();
  const qsizetype cancelled = lines.indexOf("Cancelled: nothing more was sent or taken in.");
  if (row.asked == Asked::CancelYes) {
    EXPECT_GT(cancelled, lines.indexOf("Trying to disconnect. Please Wait...")) << log().toStdString();
    EXPECT_NE(lines.indexOf("Trying to disconnect. Please Wait..."), -1) << log().toStdString();
  } else {
    EXPECT_EQ(cancelled, -1) << log().toStdString();
  }
  if (!completes) expectSilenceAfterTheEnd();
}

INSTANTIATE_TEST_SUITE_P(EveryWay, OperationQuestion, ::testing::ValuesIn(questionRows()),
                         [](const ::testing::TestParamInfo<QuestionRow>& info) {
                           return std::string(kAskedNames[int(info.param.asked)]) + "_" +
                                  info.param.operation.name.toStdString();
                         });

}  // namespace

namespace {

class OperationPanes : public OperationRoad {
 protected:
  void SetUp() override { setUpRoad(TConnectionType::ctTcpIp, false); }
};

// A report preview opened while a read runs and closed once the read is taken in: the
// Properties pane comes back as the read found it, not as the preview found it (put away by
// the read).
TEST_F(OperationPanes, APreviewOpenedDuringAReadLeavesThePanesToTheRead) {
  auto* properties = form().findChild<QDockWidget*>("dockProperties");
  ASSERT_TRUE(properties && properties->isVisible());
  simulator.injectOnCommand(VexoCmd::ConfigurationUpload, 3, {FaultKind::Hold});
  start("btnReadFromPanel");
  ASSERT_TRUE(waitUntil([&] { return simulator.replyHeld(); }, 30000)) << log().toStdString();
  EXPECT_FALSE(properties->isVisible());
  bool taken = false;
  PreviewWatcher previews([&](ReportPreview* preview) {
    QPointer<ReportPreview> open(preview);
    simulator.releaseHeld();
    taken = waitUntil([&] { return said().contains("Overwrite CU data with panel data?"); },
                      60000);
    if (open) open->close();
  });
  QAction* report = form().Item("mnuReportSystemProject");
  ASSERT_TRUE(report && report->isEnabled());
  report->trigger();
  ASSERT_EQ(previews.shown(), 1);
  ASSERT_TRUE(taken) << log().toStdString() << "\n / " << said().toStdString();
  ASSERT_TRUE(waitUntil([&] { return enabled("btnReadFromPanel"); }, 30000));
  drainEvents();
  EXPECT_TRUE(properties->isVisible());
}

}  // namespace
