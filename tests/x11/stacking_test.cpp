// The program's windows under a real X server and window manager (run_on_openbox.sh starts a
// private Xvfb display with openbox): what the program opens while a window that stays on top
// shows comes out above that window and takes a click made through the X server, as a user's
// click would.
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QComboBox>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "comm/conventional/communication.h"
#include "comm/convfakes.h"
#include "foundation/common/prompt.h"
#include "foundation/files/savestring.h"
#include "foundation/files/vexofiles.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/conventional/korrpanel.h"
#include "reports/filters/basefilter.h"
#include "reports/frame/reportpreview.h"
#include "sim/convsimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/commwindows/formcommunication.h"
#include "ui/commwindows/formtftpserver.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/shell/comportform.h"
#include "ui/shell/messageboxprompt.h"
#include "ui/shell/operationroad.h"
#include "ui/shell/projectfixture.h"
#include "ui/shell/projecttree.h"
#include "ui/shell/sessionwindows.h"
#include "ui/widgets/helpwindow.h"
#include "wire/linkfakes.h"
#include "wire/vexo/vexobasecommunication.h"

namespace {

// Runs an X tool to its end; its standard output. Started by posix_spawn rather than
// QProcess: a fork of this program of many threads, under the sanitizers, can hang in the
// child before the tool runs.
QString x11(const QString& tool, const QStringList& arguments) {
  std::vector<QByteArray> words{tool.toLocal8Bit()};
  for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for " << tool.toStdString();
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  QByteArray text;
  if (failed == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(out[0], buffer, sizeof buffer);
      if (got > 0) text.append(buffer, got);
      else if (got == 0 || errno != EINTR) break;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  } else {
    ADD_FAILURE() << "cannot run " << tool.toStdString();
  }
  ::close(out[0]);
  return QString::fromLatin1(text);
}

// The stack as the window manager names it, with each window's title and owner, and the
// program's windows: what a failure shows.
QString stackingText() {
  QString text = x11("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
  for (auto it = id.globalMatch(text); it.hasNext();)
    text += x11("xprop", {"-id", it.next().captured(), "WM_NAME", "WM_TRANSIENT_FOR"});
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible())
      text += QStringLiteral("%1: 0x%2\n").arg(window->windowTitle()).arg(window->winId(), 0, 16);
  return text;
}

// The windows the window manager manages, from the bottom of its stack to the top.
QList<WId> stackingOrder() {
  const QString listed = x11("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  QList<WId> windows;
  static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
  for (auto it = id.globalMatch(listed); it.hasNext();)
    windows << it.next().captured().toULongLong(nullptr, 16);
  return windows;
}

// Whether the window manager stacks `upper` above `lower`.
bool stackedAbove(QWidget& upper, QWidget& lower) {
  const auto above = [&upper, &lower] {
    const QList<WId> order = stackingOrder();
    return order.indexOf(upper.winId()) > order.indexOf(lower.winId());
  };
  // The window manager stacks a window as it maps it, late on a loaded machine: the stack is
  // judged once it settled, as a user sees it a moment later.
  waitUntil(above, 5000);
  const QList<WId> order = stackingOrder();
  const qsizetype up = order.indexOf(upper.winId()), down = order.indexOf(lower.winId());
  EXPECT_GT(up, down) << upper.windowTitle().toStdString() << " is not above "
                       << lower.windowTitle().toStdString() << ":\n"
                       << stackingText().toStdString();
  return up > down;
}

// Moves a window through the window manager, as a user drags it, so that its middle lies on
// `point`; the stack stays as it was.
void centreOn(QWidget& window, QPoint point) {
  const QPoint to = point - QPoint(window.width() / 2, window.height() / 2);
  x11("xdotool", {"windowmove", QString::number(window.winId()), QString::number(to.x()),
                  QString::number(to.y())});
  EXPECT_TRUE(waitUntil([&] { return window.geometry().contains(point); }))
      << window.windowTitle().toStdString() << " did not move";
}

// A click of the left button at a point of the screen, through the X server. A move waited for
// where the pointer already is waits for a motion that never comes (until xdotool gives up,
// seconds later): the pointer already there is only clicked.
void clickAt(QPoint point) {
  if (QCursor::pos() == point) {
    x11("xdotool", {"click", "1"});
    return;
  }
  x11("xdotool", {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y()),
                  "click", "1"});
}

QPoint middleOf(QWidget& widget) { return widget.mapToGlobal(widget.rect().center()); }

// What a click through the X server on a button of a window found, with another window laid
// over the button first.
struct Click {
  bool windowAbove = false;  // the window was stacked above the other one
  bool reached = false;      // the button took the click
};
Click clickWithCover(QWidget& window, QAbstractButton& button, QWidget& cover) {
  Click click;
  const QMetaObject::Connection noted =
      QObject::connect(&button, &QAbstractButton::clicked, [&click] { click.reached = true; });
  const QPoint point = middleOf(button);
  centreOn(cover, point);
  click.windowAbove = stackedAbove(window, cover);
  clickAt(point);
  waitUntil([&click] { return click.reached; });
  QObject::disconnect(noted);
  return click;
}

// Runs `look` on the first window of type T that becomes the modal window in front; a window
// still open after it is closed, so that a failing test ends.
template <typename T>
void whenModal(const std::function<void(T&)>& look) {
  auto* poll = new QTimer;
  poll->setInterval(50);
  QObject::connect(poll, &QTimer::timeout, [poll, look] {
    auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (!window || !window->windowHandle() || !window->windowHandle()->isExposed()) return;
    poll->stop();
    poll->deleteLater();
    QPointer<T> open = window;
    look(*window);
    if (open && open->isVisible() && QApplication::activeModalWidget() == open) open->close();
  });
  poll->start();
}

void showWindow(QWidget& window) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
}

// The main window with a Brell panel shown and the Communication window up, as during a call.
class CommunicationShowing : public ::testing::Test {
 protected:
  CommunicationShowing() {
    shell.showPanel("BRELL", TPanelType::Brell1004);
    showWindow(communication);
  }
  ShellProject shell{TChannel::Vexo_Mavro};
  TFormZorvik& form = shell.window();
  TFormCommunication& communication = *form.FormCommunication();
};

}  // namespace

// Communication > Setting while the Communication window shows: the dialog opens above it even
// where the Communication window lies over it, and its OK takes the click.
TEST_F(CommunicationShowing, ComPortSettingOpensAboveTheCommunicationWindow) {
  Click click;
  whenModal<TFormComport>([&](TFormComport& dialog) {
    click = clickWithCover(dialog, *dialog.btnOK, communication);
  });
  form.Item("mnuComPort")->trigger();
  EXPECT_TRUE(click.windowAbove);
  EXPECT_TRUE(click.reached) << "the click on OK did not reach the dialog";
}

// An error box while the Communication window shows opens above it, its OK clickable.
TEST_F(CommunicationShowing, AnErrorBoxOpensAboveTheCommunicationWindow) {
  form.activateWindow();
  TMessageBoxPrompt boxes;
  setPrompt(&boxes);

  Click click;
  whenModal<QMessageBox>([&](QMessageBox& box) {
    click = clickWithCover(box, *box.button(QMessageBox::Ok), communication);
  });
  prompt().error(QStringLiteral("No answer from the panel"));
  setPrompt(&shell.messages);
  EXPECT_TRUE(click.windowAbove);
  EXPECT_TRUE(click.reached) << "the click on OK did not reach the box";
}

// A window that stays on top showing while a question is open (a call's window coming up
// behind a box the user has not answered yet): the question stays above it, its No clickable
// where that window lies over it.
TEST(OnTheScreen, AQuestionStaysAboveAWindowThatStaysOnTopShowingAfterIt) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.showPanel("BRELL", TPanelType::Brell1004);
  TFormZorvik& form = shell.window();
  const struct {
    const char* name;
    QWidget* window;
  } onTop[] = {
      {"Communication", form.FormCommunication()},
      {"Communication Status", GetCommStatusForm()},
  };
  TMessageBoxPrompt boxes;
  setPrompt(&boxes);
  for (const auto& top : onTop) {
    SCOPED_TRACE(top.name);
    form.activateWindow();
    Click click;
    whenModal<QMessageBox>([&](QMessageBox& box) {
      showWindow(*top.window);
      // The window manager has taken the window.
      waitUntil([] { return false; }, 300);
      click = clickWithCover(box, *box.button(QMessageBox::No), *top.window);
    });
    EXPECT_FALSE(prompt().confirm(QStringLiteral("Delete the panel?")));
    EXPECT_TRUE(click.windowAbove);
    EXPECT_TRUE(click.reached) << "the click on No did not reach the question";
    top.window->hide();
  }
  setPrompt(&shell.messages);
}

// The diagnostics window's Help, clicked through the X server: the help window comes out
// above the diagnostics window, where it lies over it, and takes the clicks.
TEST(OnTheScreen, TheDiagnosticsHelpOpensAboveTheDiagnosticsWindow) {
  ShellProject shell(TChannel::Vexo_Tarn);
  shell.showPanel("TARN", TPanelType::Tarn1000);
  TFormZorvik& form = shell.window();

  bool opened = false, above = false, active = false;
  whenModal<TFormDiagnostics>([&](TFormDiagnostics& diagnostics) {
    auto* help = diagnostics.findChild<QPushButton*>("btnHelp");
    ASSERT_TRUE(help);
    clickAt(middleOf(*help));
    opened = waitUntil([] {
      THelpWindow* window = THelpWindow::Instance();
      return window && window->windowHandle() && window->windowHandle()->isExposed();
    });
    if (!opened) return;
    THelpWindow& window = *THelpWindow::Instance();
    EXPECT_FALSE(window.PageFile().isEmpty());
    const QPoint inside = middleOf(diagnostics);
    centreOn(window, inside);
    above = stackedAbove(window, diagnostics);
    clickAt(inside);
    active = waitUntil([&] { return window.isActiveWindow(); });
    window.close();
  });
  form.Item("mnuStatusDiagnostic")->trigger();
  EXPECT_TRUE(opened) << "Help opened no window";
  EXPECT_TRUE(above);
  EXPECT_TRUE(active) << "the click on the help window did not reach it";
}

// Transfer Firmware while a window that stays on top shows (the Communication Status window of
// an addressable panel's operation, the Communication window of a conventional call): the
// firmware window opens above that window, where that window lies over it, and its Close
// takes the click.
TEST(OnTheScreen, TheFirmwareWindowOpensAboveTheWindowThatStaysOnTop) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.showPanel("PELM", TPanelType::Pelm500);
  TFormZorvik& form = shell.window();
  RegIniObj().SetFirmware(true);
  RegIniObj().SetTftpPort(0);  // any free port: 69 needs privileges
  QAction* item = form.Item("mnuTransferFirmware");
  ASSERT_TRUE(item);
  emit form.findChild<QMenu*>("mnuVexoCommunication")->aboutToShow();
  ASSERT_TRUE(item->isVisible() && item->isEnabled());

  const struct {
    const char* name;
    QWidget* window;
  } onTop[] = {
      {"Communication Status", GetCommStatusForm()},
      {"Communication", form.FormCommunication()},
  };
  for (const auto& top : onTop) {
    SCOPED_TRACE(top.name);
    showWindow(*top.window);
    Click click;
    whenModal<TFormTFTPServer>([&](TFormTFTPServer& firmware) {
      click = clickWithCover(firmware, *firmware.btbnClose, *top.window);
    });
    item->trigger();
    EXPECT_TRUE(click.windowAbove);
    EXPECT_TRUE(click.reached) << "the click on Close did not reach the firmware window";
    top.window->hide();
  }
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

// A report's filter while the Communication window of a conventional call shows: Device
// Sensitivity of an addressable panel, its data read before, opens the filter above the
// Communication window, and the filter's Cancel takes the click.
TEST(OnTheScreen, AReportFilterOpensAboveTheCommunicationWindow) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.showPanel("PELM", TPanelType::Pelm500);
  TFormZorvik& form = shell.window();
  const QString data = VexoFiles().DeviceSensitivityFileName(QStringLiteral("PELM"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(data).path()));
  ASSERT_TRUE(SaveStringToFile(
      data, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Sensitivity>\n</Sensitivity>\n"));
  shell.messages.answer = Prompt::No;  // no new upload: the data read before
  TFormCommunication& communication = *form.FormCommunication();
  showWindow(communication);

  bool opened = false;
  Click click;
  whenModal<TFormBaseFilter>([&](TFormBaseFilter& filter) {
    opened = true;
    click = clickWithCover(filter, *filter.CancelButton(), communication);
  });
  form.Item("mnuReportDeviceSensitivity")->trigger();
  // The report comes once the main window takes its message.
  waitUntil([&] { return opened && !QApplication::activeModalWidget(); });
  EXPECT_TRUE(opened) << "no filter opened";
  EXPECT_TRUE(click.windowAbove);
  EXPECT_TRUE(click.reached) << "the click on Cancel did not reach the filter";
}

// Alt and a menu's underlined letter, pressed through the X server, open that menu of the main
// window every time: the Communication menu of the panel family not shown took every other
// Alt+C, which then opened nothing. Each menu is closed again with Escape.
TEST(OnTheScreen, TheKeyboardOpensTheMenuBarsMenusEveryTime) {
  const struct {
    TPanelType type;
    const char* node;
    const char* communication;  // the Communication menu shown with the panel
  } cases[] = {{TPanelType::Pelm500, "PELM", "mnuVexoCommunication"},
               {TPanelType::Brell1004, "BRELL", "mnuCommunication"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    ShellProject shell(TChannel::Vexo_Mavro);
    shell.showPanel(c.node, c.type);
    TFormZorvik& form = shell.window();
    form.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return form.isActiveWindow(); }));
    QStringList opened;
    for (const char* letter : {"c", "c", "c", "p", "c", "p"}) {
      x11("xdotool", {"key", "--clearmodifiers", QStringLiteral("alt+") + letter});
      waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 3000);
      QWidget* menu = QApplication::activePopupWidget();
      opened << QStringLiteral("alt+%1: %2").arg(letter, menu ? menu->objectName() : "nothing");
      if (!menu) continue;
      x11("xdotool", {"key", "Escape"});
      waitUntil([] { return QApplication::activePopupWidget() == nullptr; });
      // The menu bar keeps the keyboard after its menu closed until a second Escape.
      if (form.menuBar()->hasFocus()) x11("xdotool", {"key", "Escape"});
      waitUntil([&] { return !form.menuBar()->hasFocus(); });
    }
    const QString communication = QLatin1String(c.communication);
    EXPECT_EQ(opened, QStringList({"alt+c: " + communication, "alt+c: " + communication,
                                   "alt+c: " + communication, "alt+p: mnuProject",
                                   "alt+c: " + communication, "alt+p: mnuProject"}));
  }
}

// A box opened while a conventional panel is read, the Communication window up: at the read's
// end that window goes and comes back, and the box stays above it, its No taking the click
// where the Communication window lies over it. The box belongs to the main window: a window
// that stays on top coming back must not bury it, leaving the program waiting on a box no
// one sees.
TEST(OnTheScreen, ABoxOpenDuringAReadStaysAboveTheCommunicationWindowAtTheReadsEnd) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.show();
  shell.newProject("Road");
  shell.addPanel("KORR", TPanelType::Korr502);
  ASSERT_TRUE(shell.project().AddRegion(1, "South"));
  shell.window().BuildProjectTree(CurrentProjectName);
  ConvSimulator simulator;
  const QString path = simulator.openPty();
  ASSERT_FALSE(path.isEmpty());
  UseDirectPort(shell.home.file("Zorvik.INI"), path);
  TFormZorvik& form = shell.window();
  TCommunication* link = form.Communication();
  ASSERT_TRUE(link);
  link->SetUpPauseMs = 0;
  link->InitializeCom();
  simulator.panel.modelCode = 6;
  simulator.panel.setPasscode("2468");
  shell.root()->setExpanded(true);
  shell.tree().setCurrentItem(shell.node("KORR"));
  drainEvents();
  auto* korr = dynamic_cast<TKorrPanel*>(form.Panel());
  ASSERT_TRUE(korr);
  korr->PropPanel()->SetPropValue("Old_Passcode", "2468");
  // Slow enough for the box to open while the read runs.
  simulator.byteDelayMs = 2;

  TMessageBoxPrompt boxes;
  setPrompt(&boxes);
  TFormCommunication& communication = *form.FormCommunication();
  QAction* read = form.Item("mnuReadPanelDialer");
  ASSERT_TRUE(read && read->isEnabled());
  read->trigger();
  ASSERT_TRUE(communication.isVisible());
  ASSERT_TRUE(waitUntil([&] { return link->RequestInFlight(); }, 30000));
  shell.tree().setCurrentItem(shell.node("South"));
  drainEvents();

  // The read's end brings its difference report (closed) and the overwrite question
  // (answered No) over the box; then the Communication window shows again.
  bool readEnded = false;
  Click click;
  auto* answers = new QTimer;
  answers->setInterval(50);
  QObject::connect(answers, &QTimer::timeout, [&readEnded] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->windowHandle() || !modal->windowHandle()->isExposed()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (box->text() == "Overwrite CU data with panel data?") {
        readEnded = true;
        box->button(QMessageBox::No)->click();
      }
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    }
  });
  whenModal<QMessageBox>([&](QMessageBox& box) {
    ASSERT_EQ(box.text(), "Are you sure to delete the region?");
    answers->start();
    ASSERT_TRUE(waitUntil([&] { return readEnded && communication.isVisible(); }, 60000))
        << "the read did not end";
    answers->stop();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&communication, 20000));
    // The window manager has taken the window shown again.
    waitUntil([] { return false; }, 500);
    click = clickWithCover(box, *box.button(QMessageBox::No), communication);
  });
  QAction* remove = form.Item("mnuDelete");
  ASSERT_TRUE(remove && remove->isEnabled());
  remove->trigger();
  delete answers;
  setPrompt(&shell.messages);
  EXPECT_TRUE(readEnded);
  EXPECT_TRUE(click.windowAbove);
  EXPECT_TRUE(click.reached) << "the click on No did not reach the box";
  EXPECT_TRUE(shell.node("South")) << "No keeps the region";
}

namespace {

// The program's windows shown that the window manager stacks above `window`, by title, judged
// once the stack settled; "not stacked" when the window manager does not list the window.
QStringList windowsAbove(QWidget& window) {
  QStringList above;
  const auto onTop = [&] {
    above.clear();
    const QList<WId> order = stackingOrder();
    const qsizetype at = order.indexOf(window.winId());
    if (at < 0) above << QStringLiteral("not stacked");
    for (QWidget* other : QApplication::topLevelWidgets())
      if (other != &window && other->isVisible() && order.indexOf(other->winId()) > at)
        above << other->windowTitle();
    return above.isEmpty();
  };
  if (!waitUntil(onTop, 5000)) above << QStringLiteral("\n") + stackingText();
  return above;
}

// A window that holds the program while it is open, which the technician opens from the main
// window's menu while an addressable panel is read or written.
struct HoldingWindow {
  const char* name;
  const char* item;
  bool (*is)(const QWidget&);
};

const HoldingWindow kHoldingWindows[] = {
    {"Diagnostics", "mnuStatusDiagnostic",
     [](const QWidget& window) {
       return dynamic_cast<const TFormDiagnostics*>(&window) != nullptr;
     }},
    {"ProjectReportPreview", "mnuReportSystemProject",
     [](const QWidget& window) { return dynamic_cast<const ReportPreview*>(&window) != nullptr; }},
};

// A Pelm500 panel connected to the panel simulator over TCP/IP, its operation started from the
// Communication tab with the panel's next reply held back: until the simulator lets it go the
// operation is under way for certain, however slowly the test runs.
class AnOperationUnderAWindowBase : public VexoPanelWindow {
 protected:
  AnOperationUnderAWindowBase() : VexoPanelWindow("Road", {"PANEL1"}, true) {}

  void SetUp() override {
    VexoPanelWindow::SetUp();
    // The panel's own address and level 2 password are those the program calls and logs on
    // with, so that a write changes neither.
    TPropVexoPanel& own = *panel()->PropPanel();
    own.setIP1(127), own.setIP2(0), own.setIP3(0), own.setIP4(1);
    own.setLevel_2_Password(own.Password());
  }
  void TearDown() override {
    setPrompt(&shell.messages);
    VexoPanelWindow::TearDown();
  }

  // Connects, with no status poll and a reply waited for as long as a test can take; every
  // message from then on is a real box.
  void connectWithBoxes() {
    form().Connect_Disconnect();
    ASSERT_TRUE(waitUntil([&] {
      return manager()->SMConnectionStatus() == TConnectionStatusType::ctConnected &&
             enabled("btnConnect");
    }, 30000));
    manager()->PanelStatusTimer().stop();
    CurrentVexoLink()->SetReplyTimeOut(120000);
    setPrompt(&boxes);
  }

  TMessageBoxPrompt boxes;
};

// How a technician meets an addressable operation under way: the Communication Status window's
// Cancel answered Yes at once, or its question left open until the line goes; Exit answered No
// or Yes; or a window that holds the program (the diagnostics window, a report preview) opened
// over it.
enum class Meets { CancelYes, CancelOpenTillCut, ExitNo, ExitYes, UnderDiagnostics, UnderPreview };
const char* const kMeetsNames[] = {"CancelYes", "CancelOpenTillCut", "ExitNo",
                                   "ExitYes",   "UnderDiagnostics",  "UnderPreview"};

struct Meeting {
  Meets meets;
  Operation operation;
};

void PrintTo(const Meeting& meeting, std::ostream* out) {
  *out << kMeetsNames[int(meeting.meets)] << " " << meeting.operation.name.toStdString();
}

std::vector<Meeting> meetings() {
  std::vector<Meeting> all;
  for (const Operation& operation : operations()) {
    // The diagnostics window holds the program while it refreshes: only the Communication
    // Status window's Cancel is in reach, and its Yes at once has a case of its own.
    if (operation.ends == Ends::Diagnostics) continue;
    for (const Meets meets : {Meets::CancelYes, Meets::CancelOpenTillCut, Meets::ExitYes,
                              Meets::UnderDiagnostics, Meets::UnderPreview})
      all.push_back({meets, operation});
    // Exit asks first while a read or a write runs; a report's upload it simply ends.
    if (operation.ends != Ends::Report) all.push_back({Meets::ExitNo, operation});
  }
  return all;
}

const QString kCancelQuestion = "Are you sure that you want to disconnect?";

class MeetingAnOperation : public OperationRoad, public ::testing::WithParamInterface<Meeting> {
 protected:
  void SetUp() override {
    setUpRoad(TConnectionType::ctTcpIp, GetParam().operation.ends == Ends::Diagnostics);
    // The panel's reply is held back while the technician looks: no time-out meanwhile.
    shortenLinks(120000);
    // Every message from here on is a real box.
    setPrompt(&boxes);
  }
  void TearDown() override {
    setPrompt(&shell.messages);
    OperationRoad::TearDown();
  }

  // The project's panel file but for the moment of its last save, which every save renews, and
  // what the panel reports as a session opens (its versions) or a write makes current (the
  // password it logs on with), which the project takes whatever the operation then does.
  QByteArray panelKept() const {
    static const QRegularExpression renewed(QStringLiteral(
        " (LastModified|DatabaseVersion|PanelFirmwareVersion|Password)=\"[^\"]*\""));
    return QString::fromLatin1(panelFile()).remove(renewed).toLatin1();
  }

  TMessageBoxPrompt boxes;
};

// A window met as the program's modal window: what it says, the program's windows stacked above
// it, and whether its button took the click made through the X server.
struct Met {
  QString what;
  QStringList above;
  bool reached = true;
};

QString describe(QWidget& window) {
  if (auto* box = qobject_cast<QMessageBox*>(&window)) return box->text();
  return QStringLiteral("%1 \"%2\"").arg(window.metaObject()->className(), window.windowTitle());
}

// The program's windows that the window manager still lists.
QStringList windowsListed() {
  QStringList listed;
  const QList<WId> order = stackingOrder();
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->internalWinId() && order.contains(window->internalWinId()))
      listed << describe(*window);
  return listed;
}

}  // namespace

// The operation is held at one of its requests until the technician has met it; from then on the
// panel answers. Every box and window that opens (the question the technician meets, the boxes
// that follow it, the operation's own end and previews) comes out above every window of the
// program, the Communication Status window that stays on top included, and a click through the
// X server on its button reaches it where that window or the window holding the program lies
// over it. The project's files are as the answers leave them; Exit's Yes ends the program's loop
// with no window of it left on the X server, saved as an Exit saves.
TEST_P(MeetingAnOperation, EveryBoxComesOnTopAndTheEndIsAsAnswered) {
  const Meets meets = GetParam().meets;
  const Operation& op = GetParam().operation;
  const bool cancel = meets == Meets::CancelYes || meets == Meets::CancelOpenTillCut;
  const bool exit = meets == Meets::ExitYes || meets == Meets::ExitNo;
  const HoldingWindow* holding = meets == Meets::UnderDiagnostics ? &kHoldingWindows[0]
                                 : meets == Meets::UnderPreview   ? &kHoldingWindows[1]
                                                                  : nullptr;
  const bool completes = meets == Meets::ExitNo || holding;
  TCommStatusForm& status = *GetCommStatusForm();
  // The project's panel as the technician left it, on disk: what every save keeps.
  panel()->SavePanel();
  const QByteArray panelBefore = panelKept(), diagnosticBefore = diagnosticFile();
  simulator.injectOnCommand(op.command, op.nth, {VexoSimulator::FaultKind::Hold});

  std::vector<Met> met;
  const auto metCount = [&](const QString& what) {
    return std::count_if(met.begin(), met.end(), [&](const Met& m) { return m.what == what; });
  };
  QPointer<QWidget> last, holder, own;
  QStringList soFar, overHolder;
  int previews = 0;
  bool acted = false, holdingEnabled = true, opened = false, finished = false, exited = false, timedOut = false;
  const auto over = [&] {
    if (!enabled("btnConnect") || !enabled("btnReadFromPanel")) return false;
    if (manager()->SMConnectionStatus() != TConnectionStatusType::ctDisconnected) return false;
    if (completes) {
      switch (op.ends) {
        case Ends::Read: return metCount("Overwrite CU data with panel data?") > 0;
        case Ends::Write: return logged("Write to panel complete");
        case Ends::Report:
        case Ends::DifferenceRead: return previews > 0;
        case Ends::Diagnostics: return false;
      }
    }
    if (meets == Meets::CancelOpenTillCut && metCount(kRetryFailed) == 0) return false;
    if (op.ends == Ends::Diagnostics && !diagnosticsTakeCommands()) return false;
    return op.ends != Ends::Write || metCount(kPartial) > 0;
  };
  const auto exposed = [](QWidget* window) {
    return window && window->isVisible() && window->windowHandle() &&
           window->windowHandle()->isExposed();
  };

  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  poll.setInterval(50);
  bool busy = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (busy || finished) return;
    const QScopedValueRollback<bool> guard(busy, true);
    QWidget* modal = QApplication::activeModalWidget();
    if (clock.elapsed() > 150000) {
      // Nothing came: the windows go, so that the test ends.
      timedOut = true;
      if (modal) {
        modal->close();
      } else {
        finished = true;
        QCoreApplication::exit(1);
      }
      return;
    }
    if (modal && !exposed(modal)) return;
    // The technician meets the operation once it is under way.
    if (!acted && simulator.replyHeld() && (!modal || modal == own)) {
      if (cancel && !exposed(&status)) return;
      acted = true;
      soFar = status.LogLines();
      if (cancel) {
        clickAt(middleOf(*status.btbnMulti));
      } else if (exit) {
        QTimer::singleShot(0, &form(), [this] { form().Item("mnuExit")->trigger(); });
      } else {
        QAction* item = form().Item(QLatin1String(holding->item));
        holdingEnabled = item && item->isEnabled();
        if (holdingEnabled)
          QTimer::singleShot(0, item, [item] { item->trigger(); });
        else
          simulator.releaseHeld();
      }
      return;
    }
    if (!modal) {
      if (acted && over()) {
        finished = true;
        QCoreApplication::exit(0);
      }
      return;
    }
    if (modal == holder || modal == own) {
      if (acted && over()) {
        overHolder = windowsAbove(*modal);
        modal->close();
      }
      return;
    }
    if (modal == last) return;
    last = modal;
    Met& seen = met.emplace_back(Met{describe(*modal), windowsAbove(*modal)});
    if (holding && acted && !holder && holding->is(*modal)) {
      holder = modal;
      opened = true;
      simulator.releaseHeld();
      return;
    }
    if (auto* diagnostics = dynamic_cast<TFormDiagnostics*>(modal);
        diagnostics && op.ends == Ends::Diagnostics && !own) {
      // The technician refreshes the Device Faults page.
      own = modal;
      diagnostics->PageControl()->setCurrentWidget(diagnostics->Page("tbsDeviceTroubles"));
      QTest::mouseClick(diagnostics->Page("tbsDeviceTroubles")->RefreshButton(), Qt::LeftButton);
      return;
    }
    if (auto* filter = dynamic_cast<TFormBaseFilter*>(modal)) {
      filter->accept();
      return;
    }
    if (auto* preview = dynamic_cast<ReportPreview*>(modal)) {
      ++previews;
      preview->close();
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
      modal->close();
      return;
    }
    const bool exitQuestion = box->text().endsWith(QLatin1String("Stop it and exit?"));
    QAbstractButton* button = box->button(QMessageBox::Yes);
    if (!button) button = box->button(QMessageBox::Ok);
    if (!button) button = box->buttons().value(0);
    if (box->text() == kCancelQuestion && meets == Meets::CancelOpenTillCut) {
      // The line goes while the technician reads: the question goes with the operation.
      cutLine(TConnectionType::ctTcpIp);
      return;
    }
    if (exitQuestion && meets == Meets::ExitNo) button = box->button(QMessageBox::No);
    // The window that stays on top, or the one that holds the program, laid over the button.
    QWidget* cover = exposed(&status) ? &status : holder ? holder.data() : own.data();
    if (cover) {
      const Click click = clickWithCover(*box, *button, *cover);
      seen.reached = click.windowAbove && click.reached;
    } else {
      bool reached = false;
      const QMetaObject::Connection noted = QObject::connect(
          button, &QAbstractButton::clicked, [&reached] { reached = true; });
      clickAt(middleOf(*button));
      seen.reached = waitUntil([&reached] { return reached; });
      QObject::disconnect(noted);
    }
    // Answered all the same, so that the test goes on.
    if (!seen.reached && box->isVisible()) button->click();
    if (exitQuestion && meets == Meets::ExitNo) simulator.releaseHeld();
  });
  form().ExitProgram = [&exited] {
    exited = true;
    QCoreApplication::exit(0);
  };
  poll.start();
  QTimer::singleShot(0, &form(), [&] { start(op.trigger); });
  // The program's own loop runs, as in the program.
  const int ended = QApplication::exec();
  poll.stop();
  simulator.releaseHeld();

  QStringList metTexts;
  for (const Met& seen : met) metTexts << seen.what;
  EXPECT_FALSE(timedOut) << "the operation did not end: " << log().toStdString() << "\n met "
                         << metTexts.join(" | ").toStdString();
  EXPECT_EQ(ended, 0);
  for (const Met& seen : met) {
    SCOPED_TRACE(seen.what.toStdString());
    EXPECT_TRUE(seen.above.isEmpty()) << "stacked above it: " << seen.above.join(", ").toStdString();
    EXPECT_TRUE(seen.reached) << "the click on its button did not reach it";
  }
  const QString asked = op.ends == Ends::Write
                            ? "The panel is being written. Stopping now leaves it half-written, "
                              "and it must be written again. Stop it and exit?"
                            : "A read or write with the panel is under way. Stop it and exit?";
  EXPECT_EQ(metCount(kCancelQuestion), cancel ? 1 : 0);
  EXPECT_EQ(metCount(asked), exit && op.ends != Ends::Report ? 1 : 0);

  if (meets == Meets::ExitYes) {
    EXPECT_TRUE(exited) << "the program did not end";
    for (QWidget* window : QApplication::topLevelWidgets())
      EXPECT_FALSE(window->isVisible()) << describe(*window).toStdString();
    QStringList left;
    EXPECT_TRUE(waitUntil([&] { return (left = windowsListed()).isEmpty(); }, 5000))
        << "left on the X server: " << left.join(", ").toStdString();
    // A stopped read or write leaves the project's panel as it was; the exit saved as every
    // exit does.
    shell.form.reset();
    EXPECT_EQ(panelKept(), panelBefore);
    EXPECT_TRUE(fileText(VexoFiles().ActivityFileName()).contains("Exiting Application"));
    return;
  }
  EXPECT_FALSE(exited);
  EXPECT_EQ(metCount(kRetryFailed), meets == Meets::CancelOpenTillCut ? 1 : 0);
  if (holding) {
    EXPECT_TRUE(holdingEnabled) << holding->name << " cannot be opened during the operation";
    EXPECT_TRUE(opened) << "no " << holding->name << " opened";
    EXPECT_TRUE(overHolder.isEmpty())
        << "stacked above the " << holding->name << ": " << overHolder.join(", ").toStdString();
  }
  // The Communication Status window keeps the operation's log, put away or shown; put away for
  // a window that held the program, it shows it again once that window is closed.
  const QStringList log = status.LogLines();
  EXPECT_EQ(log.mid(0, soFar.size()), soFar) << log.join('\n').toStdString();
  if (holding && (op.ends == Ends::Read || op.ends == Ends::Write)) {
    EXPECT_TRUE(waitUntil([&] { return status.isVisible(); })) << "the status window is gone";
  }
  // Only a read taken in changes the project's panel; what the diagnostics knew stays unless a
  // refresh completed.
  if (completes && op.ends == Ends::Read) {
    EXPECT_TRUE(projectText().contains("Status=\"Read\""));
  } else {
    EXPECT_EQ(panelKept(), panelBefore);
  }
  if (op.ends == Ends::Diagnostics) {
    EXPECT_EQ(diagnosticFile(), diagnosticBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(OnTheScreen, MeetingAnOperation, ::testing::ValuesIn(meetings()),
                         [](const ::testing::TestParamInfo<Meeting>& info) {
                           return std::string(kMeetsNames[int(info.param.meets)]) + "_" +
                                  info.param.operation.name.toStdString();
                         });

// How the technician answers the Cancel of a refresh: Yes at once, or the question left open
// while the line goes.
enum class RefreshCancel { YesAtOnce, OpenTillCut };

class ARefreshCancelled : public AnOperationUnderAWindowBase,
                          public ::testing::WithParamInterface<RefreshCancel> {};

// The diagnostics window's refresh shows the Communication Status window over the window that
// holds the program. A click through the X server on its Cancel asks whether to disconnect,
// above every window. Yes stops the refresh; left open while the line goes, the question goes
// with the refresh, after the box that says the line went, which comes above every window and
// takes the click on its button. Either way the refresh leaves what the diagnostics knew, and
// the window's Close takes the click that ends it.
TEST_P(ARefreshCancelled, TheQuestionAndTheBoxesTakeTheClicksAndTheRefreshStops) {
  const bool tillCut = GetParam() == RefreshCancel::OpenTillCut;
  TCommStatusForm& status = *GetCommStatusForm();
  ASSERT_NO_FATAL_FAILURE(connectWithBoxes());
  const QString diagnostics = VexoFiles().DiagnosticPanelFileName("PANEL1");
  const auto diagnosticsFile = [&] {
    QFile file(diagnostics);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const QByteArray before = diagnosticsFile();
  // The refresh waits for the panel's first answer about mapping errors: it is under way.
  simulator.injectOnCommand(VexoCmd::MappingErrorsReport, 1, {VexoSimulator::FaultKind::Hold});

  bool asked = false, askedOnTop = false, pagesBack = false, closed = false;
  QPointer<QMessageBox> question;
  QStringList others, othersAbove;
  bool othersReached = true;
  QTimer poll;
  poll.setInterval(50);
  bool busy = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (busy || !box || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
    const QScopedValueRollback<bool> guard(busy, true);
    if (box->text() != QLatin1String("Are you sure that you want to disconnect?")) {
      others << box->text();
      othersAbove << windowsAbove(*box);
      QAbstractButton& button = *box->buttons().value(0);
      const Click click = clickWithCover(*box, button, status);
      othersReached = othersReached && click.windowAbove && click.reached;
      if (!click.reached && box->isVisible()) button.click();
      return;
    }
    if (asked) return;
    asked = true;
    question = box;
    askedOnTop = windowsAbove(*box).isEmpty();
    if (tillCut)
      simulator.dropTcpClient();
    else
      clickAt(middleOf(*box->button(QMessageBox::Yes)));
  });
  whenModal<TFormDiagnostics>([&](TFormDiagnostics& window) {
    window.PageControl()->setCurrentWidget(window.Page("tbsDeviceTroubles"));
    QTest::mouseClick(window.Page("tbsDeviceTroubles")->RefreshButton(), Qt::LeftButton);
    if (!waitUntil([&] { return simulator.replyHeld() && status.isVisible(); }, 30000)) return;
    if (!QTest::qWaitForWindowExposed(&status, 20000)) return;
    poll.start();
    clickAt(middleOf(*status.btbnMulti));
    // Over once the question went, the box that says the line went (posted, so shown once the
    // question is gone) was answered, and the pages take commands again.
    pagesBack = waitUntil([&] {
      return asked && (!question || !question->isVisible()) && (!tillCut || !others.isEmpty()) &&
             !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) &&
             window.PageControl()->isEnabled();
    }, 30000);
    poll.stop();
    // The refresh is over: the status window's button takes the click that closes it, and the
    // diagnostics window is the technician's again. A refresh stopped turns it into Close; a
    // line given up on leaves it Cancel, which closes the window once the line is gone.
    const QString ending = tillCut ? "Cancel" : "Close";
    if (waitUntil([&] {
          return status.MultiButtonCaption() == ending &&
                 (!tillCut || manager()->SMConnectionStatus() == TConnectionStatusType::ctDisconnected);
        }, 20000)) {
      clickAt(middleOf(*status.btbnMulti));
      closed = waitUntil([&] { return !status.isVisible(); }, 20000);
    }
    if (status.isVisible()) status.close();
  });
  form().Item("mnuStatusDiagnostic")->trigger();
  drainEvents();

  EXPECT_TRUE(asked) << "the click on Cancel did not reach it";
  EXPECT_TRUE(askedOnTop);
  EXPECT_TRUE(pagesBack) << status.LogLines().join('\n').toStdString();
  EXPECT_TRUE(closed) << "the click on " << status.MultiButtonCaption().toStdString()
                      << " did not reach it";
  EXPECT_EQ(others, tillCut ? QStringList{kRetryFailed} : QStringList());
  EXPECT_TRUE(othersAbove.isEmpty()) << othersAbove.join(", ").toStdString();
  EXPECT_TRUE(othersReached) << "a click on a box's button did not reach it";
  // Stopped half-way, the refresh leaves what the diagnostics knew.
  simulator.releaseHeld();
  drainEvents();
  EXPECT_EQ(diagnosticsFile(), before);
}

INSTANTIATE_TEST_SUITE_P(OnTheScreen, ARefreshCancelled,
                         ::testing::Values(RefreshCancel::YesAtOnce, RefreshCancel::OpenTillCut),
                         [](const ::testing::TestParamInfo<RefreshCancel>& info) {
                           return std::string(info.param == RefreshCancel::YesAtOnce
                                                  ? "YesAtOnce"
                                                  : "OpenTillCut");
                         });

namespace {

// Counts the key events of `key` that reach a widget of a window of type T: watched on the
// widgets themselves, after what the application's filters let through.
template <typename T>
class KeysReaching : public QObject {
 public:
  explicit KeysReaching(Qt::Key key) : key_(key) { qApp->installEventFilter(&shows_); }
  ~KeysReaching() override { qApp->removeEventFilter(&shows_); }
  QStringList seen;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == key_)
      seen << QStringLiteral("%1 %2").arg(event->type() == QEvent::KeyPress ? "press" : "release",
                                          watched->objectName());
    return false;
  }

 private:
  // Watches every widget of each window of type T as it shows.
  struct Shows : QObject {
    KeysReaching* owner;
    explicit Shows(KeysReaching* o) : owner(o) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && dynamic_cast<T*>(watched)) {
        auto* window = static_cast<QWidget*>(watched);
        window->installEventFilter(owner);
        for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(owner);
      }
      return false;
    }
  } shows_{this};
  Qt::Key key_;
};

// Holds a key down through the X server until the first modal window of type T shows, and
// long enough after for the server to repeat it; then lets it go and runs `look` on the window.
template <typename T>
void holdKeyIntoModal(const char* key, const std::function<void(T&)>& look) {
  whenModal<T>([key, look](T& window) {
    // The server repeats a held key after 660 ms, 25 times a second.
    waitUntil([] { return false; }, 1500);
    x11("xdotool", {"keyup", key});
    waitUntil([] { return false; }, 300);
    look(window);
  });
  x11("xdotool", {"keydown", key});
}

}  // namespace

// A key that opens a window as it goes down and is held: its repeats and its release stay out
// of the window it opened. End on the project tree reaches the map node, which opens the map
// (whose default button, Accept All, a repeated Return would press). Return on the tree's
// Delete opens the question, default Yes: the Return held must not answer it.
TEST(OnTheScreen, AKeyThatOpenedTheMapDoesNotReachIt) {
  ShellProject shell(TChannel::Vexo_Tarn);
  shell.showPanel("TARN", TPanelType::Tarn1000);
  TFormZorvik& form = shell.window();
  QTreeWidgetItem* map = FindNodeByKind(shell.node("TARN"), 992);
  ASSERT_TRUE(map);
  for (QTreeWidgetItem* branch = map->parent(); branch; branch = branch->parent())
    branch->setExpanded(true);
  form.activateWindow();
  shell.tree().setFocus();
  ASSERT_TRUE(waitUntil([&] { return shell.tree().hasFocus(); }));

  KeysReaching<QDialog> reaching(Qt::Key_End);
  bool opened = false;
  holdKeyIntoModal<QDialog>("End", [&](QDialog& window) {
    opened = window.findChild<QComboBox*>("cbLoopSelection") != nullptr;
  });
  ASSERT_TRUE(waitUntil([&] { return opened && !QApplication::activeModalWidget(); }, 30000))
      << "End did not open the map";
  EXPECT_TRUE(reaching.seen.isEmpty()) << reaching.seen.join(", ").toStdString();
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

TEST(OnTheScreen, AReturnThatAskedADeleteDoesNotAnswerIt) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.show();
  shell.newProject("Lab");
  ASSERT_TRUE(shell.project().AddRegion(0, "South"));
  TFormZorvik& form = shell.window();
  form.BuildProjectTree(CurrentProjectName);
  shell.root()->setExpanded(true);
  QTreeWidgetItem* south = shell.node("South");
  ASSERT_TRUE(south);
  form.activateWindow();
  ASSERT_TRUE(waitUntil([&] { return form.isActiveWindow(); }));
  TMessageBoxPrompt boxes;
  setPrompt(&boxes);

  // The tree's menu over the region, its Delete chosen.
  emit shell.tree().customContextMenuRequested(shell.tree().visualItemRect(south).center());
  ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(menu);
  QAction* remove = form.Item("PopupDelete");
  ASSERT_TRUE(remove && remove->isVisible() && remove->isEnabled());
  menu->setActiveAction(remove);

  KeysReaching<QMessageBox> reaching(Qt::Key_Return);
  bool asked = false;
  Click click;
  holdKeyIntoModal<QMessageBox>("Return", [&](QMessageBox& box) {
    asked = true;
    EXPECT_EQ(box.text(), "Are you sure to delete the region?");
    if (!box.isVisible()) return;
    click.windowAbove = true;
    const QMetaObject::Connection noted = QObject::connect(
        box.button(QMessageBox::No), &QAbstractButton::clicked, [&click] { click.reached = true; });
    clickAt(middleOf(*box.button(QMessageBox::No)));
    waitUntil([&click] { return click.reached; });
    QObject::disconnect(noted);
  });
  ASSERT_TRUE(waitUntil([&] { return asked && !QApplication::activeModalWidget(); }, 30000));
  setPrompt(&shell.messages);
  EXPECT_TRUE(reaching.seen.isEmpty()) << reaching.seen.join(", ").toStdString();
  EXPECT_TRUE(click.windowAbove) << "the box was gone before the user read it";
  EXPECT_TRUE(click.reached) << "the click on No did not reach the box";
  EXPECT_TRUE(shell.node("South")) << "a held Return deleted the region";
}
