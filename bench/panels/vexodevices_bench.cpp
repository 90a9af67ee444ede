// Opening the largest addressable panel file (four loops, every address of every loop taken,
// each device with its eight notifications) into its panel object, which builds a device
// object for every element, next to opening the same file as a bare document. Run with
// --benchmark_counters_tabular=true; the peak resident memory of the process is reported as
// a counter.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "documents/vexo/vexopanel.h"
#include "fixtures/largestpanel.h"

namespace {

constexpr TPanelType kType = LargestPanel::kType;

LargestPanel& largest() { return LargestPanel::get(); }

double peakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void BM_OpenBareDocument(benchmark::State& state) {
  const QString file = largest().file;
  for (auto _ : state) {
    auto document = vexodoc::LoadVexoPanel(file);
    benchmark::DoNotOptimize(document);
  }
  state.counters["peak_MB"] = peakResidentMB();
}
BENCHMARK(BM_OpenBareDocument)->Unit(benchmark::kMillisecond);

void BM_OpenPanelWithDevices(benchmark::State& state) {
  const QString file = largest().file;
  int devices = 0;
  for (auto _ : state) {
    auto panel = CreateVexoPanel(kType);
    if (!panel->OpenPanel(file, true)) state.SkipWithError("cannot open the panel");
    devices = 0;
    for (int loop = 1; loop <= 4; ++loop) devices += panel->GetNumDevices(loop);
    benchmark::DoNotOptimize(panel.get());
  }
  state.counters["devices"] = devices;
  state.counters["peak_MB"] = peakResidentMB();
}
BENCHMARK(BM_OpenPanelWithDevices)->Unit(benchmark::kMillisecond);

}  // namespace
