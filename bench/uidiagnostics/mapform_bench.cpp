// The loop map on the largest panel: its four loops of 250 devices, the project and the mapped
// panel alike, shown in turn (map built, cells filled, every cell coloured against the
// project). Measured against opening the same panel file into its panel object
// (BM_OpenPanelWithDevices of bench_panels); the four loops should cost under three openings.
// Run from the release build with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <memory>

#include "fixtures/largestpanel.h"
#include "model/panels/vexo/vexopanel.h"
#include "ui/diagnostics/map/formmap.h"

namespace {

constexpr int kLoops = 4;

std::unique_ptr<TVexoPanel> openLargest() {
  auto panel = CreateVexoPanel(LargestPanel::kType);
  if (!panel->OpenPanel(LargestPanel::get().file, true)) return nullptr;
  panel->Initialize();
  return panel;
}

void BM_OpenLargestPanel(benchmark::State& state) {
  for (auto _ : state) {
    auto panel = openLargest();
    if (!panel) state.SkipWithError("cannot open the panel");
    benchmark::DoNotOptimize(panel.get());
  }
}
BENCHMARK(BM_OpenLargestPanel)->Unit(benchmark::kMillisecond);

void BM_ShowFourLoopMaps(benchmark::State& state) {
  auto project = openLargest();
  auto mapped = openLargest();
  if (!project || !mapped) {
    state.SkipWithError("cannot open the panel");
    return;
  }
  // As the panel reports them: each device communicating under a short address of its own.
  for (int loop = 1; loop <= kLoops; ++loop)
    for (const auto& [address, device] : mapped->LoopDevices(loop)) {
      device->setShort_Address(address);
      device->setCommunicating(TNoYes::Yes);
    }
  for (auto _ : state) {
    TFormMap form(TAuthority::Editor, true);
    form.resize(1200, 800);
    form.setExpectedPanel(project.get());
    form.setActualPanel(mapped.get());
    form.show();
    for (int loop = 2; loop <= kLoops; ++loop) form.LoopSelection()->setCurrentIndex(loop - 1);
    benchmark::DoNotOptimize(form.Map());
  }
}
BENCHMARK(BM_ShowFourLoopMaps)->Unit(benchmark::kMillisecond);

}  // namespace
