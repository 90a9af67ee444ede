// Opening and initializing an addressable panel object: the main window does it four times
// (expected, read, mapped and diagnostic copy) each time it shows a panel. Initializing fills
// the zones and groups a new document lacks and saves the file, so the first pass over a new
// document and a pass over an already filled one are measured apart.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "documents/builtin/builtinfiles.h"
#include "model/panels/vexo/vexomodels.h"

namespace {

void writeNewPanel(const QString& file, TPanelType type) {
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return;
  out.write(NewPanelDocumentText(type, QStringLiteral("Panel1")).toLatin1());
}

void BM_OpenAndInitializeNewPanel(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Panel1.XML"));
  for (auto _ : state) {
    state.PauseTiming();
    writeNewPanel(file, TPanelType::Tarn1000);
    state.ResumeTiming();
    auto panel = CreateVexoPanel(TPanelType::Tarn1000);
    if (!panel->OpenPanel(file)) state.SkipWithError("cannot open the panel");
    panel->Initialize();
    benchmark::DoNotOptimize(panel.get());
  }
}
BENCHMARK(BM_OpenAndInitializeNewPanel)->Unit(benchmark::kMillisecond);

void BM_OpenAndInitializeFilledPanel(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Panel1.XML"));
  writeNewPanel(file, TPanelType::Tarn1000);
  {
    auto first = CreateVexoPanel(TPanelType::Tarn1000);
    first->OpenPanel(file);
    first->Initialize();
  }
  for (auto _ : state) {
    auto panel = CreateVexoPanel(TPanelType::Tarn1000);
    if (!panel->OpenPanel(file)) state.SkipWithError("cannot open the panel");
    panel->Initialize();
    benchmark::DoNotOptimize(panel.get());
  }
}
BENCHMARK(BM_OpenAndInitializeFilledPanel)->Unit(benchmark::kMillisecond);

}  // namespace


