// The loop status against a full history (2001 statuses of a four-loop panel): every status
// poll decodes one reply and saves the history, changed or not, so a poll costs at least one
// save of the whole file; the history list turns every neighbouring pair into rows. Run from
// the release build.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "common/fixedfolder.h"
#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/loopstatus/panelstatus.h"
#include "documents/builtin/builtinfiles.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

constexpr int kStatuses = 2001;

QByteArray reply(quint8 b1) {
  QByteArray r(65, '\0');
  r[32] = static_cast<char>(b1);
  r[36] = static_cast<char>(0xF0);  // B5: mapping enabled nowhere, once inverted
  return r;
}

// A data folder with the lookups, a selected four-loop panel and its full history, each status
// differing from the next in a few bits.
struct FullHistory {
  QTemporaryDir home;
  std::unique_ptr<FixedFolder> project;
  std::unique_ptr<TVexoPanel> panel;
  bool ready = false;

  FullHistory() {
    qputenv("QUENBY_HOME", home.path().toLocal8Bit());
    WriteStartupFiles(TChannel::Vexo_Mavro, 0);
    project = std::make_unique<FixedFolder>(home.path() + u'/');
    VexoFiles().SetPropProject(project.get());
    const QString file = home.filePath(QStringLiteral("Panel1.XML"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(NewPanelDocumentText(TPanelType::Olvar4, QStringLiteral("Panel1")).toLatin1());
    out.close();
    panel = CreateVexoPanel(TPanelType::Olvar4);
    if (!panel->OpenPanel(file)) return;
    panel->Initialize();
    panel->PropPanel()->setDatabase_Version(QStringLiteral("18"));
    DiagnosticsMainWindow().CurrentPanel = [this] { return panel.get(); };

    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><LoopStatus LastUpdate=\"N/A\">";
    for (int k = 0; k < kStatuses; ++k) {
      text += QStringLiteral("<LoopStatusItem DateTime=\"%1\"").arg(46000.5 + k).toLatin1();
      for (int n = 1; n <= 21; ++n)
        text += QStringLiteral(" B%1=\"%2\"").arg(n).arg((k * 7 + n) % 5 == 0 ? k % 256 : 0).toLatin1();
      text += "/>";
    }
    text += "</LoopStatus>";
    QFile history(home.filePath(QStringLiteral("Panel1.DLS")));
    if (!history.open(QIODevice::WriteOnly)) return;
    history.write(text);
    history.close();
    TPanelStatus::Create().SetFileName(history.fileName());
    ready = true;
  }
};

FullHistory& setting() {
  static FullHistory* made = new FullHistory;
  return *made;
}

void BM_RepeatedStatus(benchmark::State& state) {
  if (!setting().ready) return state.SkipWithError("no history");
  TPanelStatus& status = TPanelStatus::Instance();
  status.FromStream(reply(0x01));
  for (auto _ : state) benchmark::DoNotOptimize(status.FromStream(reply(0x01)));
}
BENCHMARK(BM_RepeatedStatus)->Unit(benchmark::kMillisecond);

void BM_ChangedStatus(benchmark::State& state) {
  if (!setting().ready) return state.SkipWithError("no history");
  TPanelStatus& status = TPanelStatus::Instance();
  quint8 b1 = 0;
  for (auto _ : state) benchmark::DoNotOptimize(status.FromStream(reply(++b1 | 0x01)));
  state.counters["statuses"] = status.XMLLoopStatus().Count();
}
BENCHMARK(BM_ChangedStatus)->Unit(benchmark::kMillisecond);

void BM_HistoryRows(benchmark::State& state) {
  if (!setting().ready) return state.SkipWithError("no history");
  TPanelStatus& status = TPanelStatus::Instance();
  size_t rows = 0;
  for (auto _ : state) rows = status.ShowHistory().size();
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_HistoryRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
