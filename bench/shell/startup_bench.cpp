// The start of the program up to its logon window in an addressable channel: the main
// window's creation with its settings, catalogue and user list, until the logon window shows
// (warm: the data folder is written once and the program started again and again in one
// process). The time of each start is taken when the logon window is shown; the window is
// then cancelled, which ends that start. Run offscreen (QT_QPA_PLATFORM=offscreen).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <optional>

#include "foundation/common/globals.h"
#include "foundation/common/programheap.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/users/users.h"
#include "shell/processwait.h"
#include "shell/startfolder.h"
#include "ui/shell/zorvikform.h"

namespace {

// Notes when the first modal window shows and cancels it once it runs.
class LogonWatch : public QObject {
 public:
  std::optional<qint64> shownAt;  // nanoseconds since `clock` started
  QString shownName;
  QElapsedTimer clock;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || shownAt) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || !dialog->isModal()) return false;
    shownAt = clock.nsecsElapsed();
    shownName = dialog->objectName();
    QTimer::singleShot(0, dialog, &QDialog::reject);
    return false;
  }
};

void BM_StartToLogonWindow(benchmark::State& state) {
  static StartFolder folder(true);
  LogonWatch watch;
  qApp->installEventFilter(&watch);
  for (auto _ : state) {
    watch.shownAt.reset();
    watch.clock.start();
    {
      TFormZorvik form(TChannel::Vexo_Mavro);
      if (!form.TerminateRequested()) state.SkipWithError("the logon was not given up");
    }
    if (!watch.shownAt || watch.shownName != QLatin1String("FormVexoLogon")) {
      state.SkipWithError("no addressable logon window was shown");
      break;
    }
    state.SetIterationTime(static_cast<double>(*watch.shownAt) / 1e9);
  }
  qApp->removeEventFilter(&watch);
}
BENCHMARK(BM_StartToLogonWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // The heap set up as the program's own main does, for the open measured in the child.
  ReserveProgramHeap(kProgramHeapReserve);
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  if (argc >= 3 && qstrcmp(argv[1], kOpenChildFlag) == 0)
    return RunOpenChild(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 5);
  if (argc >= 4 && qstrcmp(argv[1], kParseChildFlag) == 0)
    return RunParseChild(std::atoi(argv[2]), std::vector<std::string>(argv + 3, argv + argc));
  if (argc == 3 && qstrcmp(argv[1], kWriteOpenFolderFlag) == 0)
    return WriteOpenFolder(QString::fromLocal8Bit(argv[2]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
