// The loop map on the largest panel: its four loops of 250 devices, the project and the mapped
// panel alike, shown in turn (map built, cells filled, every cell coloured against the
// project). Measured against opening the same panel file into its panel object
// (BM_OpenPanelWithDevices of bench_panels); the four loops should cost under three openings.
// Run from the release build with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QPixmap>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "fixtures/instructions.h"
#include "fixtures/largestpanel.h"
#include "model/panels/vexo/vexopanel.h"
#include "ui/diagnostics/map/formmap.h"

namespace {

constexpr int kLoops = 4;

// Out of line, as showFourLoopMaps below, for callgrind (--toggle-collect='*openLargest*').
[[gnu::noinline]] std::unique_ptr<TVexoPanel> openLargest() {
  auto panel = CreateVexoPanel(LargestPanel::kType);
  if (!panel->OpenPanel(LargestPanel::get().file, true)) return nullptr;
  panel->Initialize();
  return panel;
}

// The project panel and the mapped panel of the map, both the largest panel; the mapped one
// as the panel reports it: each device communicating under a short address of its own. Every
// device has a serial number of its own, the same in both panels, so that the map (matching
// by serial number) pairs each found device with its project device as on a real loop.
struct MapPanels {
  std::unique_ptr<TVexoPanel> project = openLargest(), mapped = openLargest();
  MapPanels() {
    if (!ok()) return;
    for (int loop = 1; loop <= kLoops; ++loop) {
      for (const auto& [address, device] : mapped->LoopDevices(loop)) {
        device->setShort_Address(address);
        device->setCommunicating(TNoYes::Yes);
        device->setSerial_Number(serialNumber(loop, address));
      }
      for (const auto& [address, device] : project->LoopDevices(loop))
        device->setSerial_Number(serialNumber(loop, address));
    }
  }
  static QString serialNumber(int loop, int address) {
    return QStringLiteral("%1").arg(4100000000LL + loop * 1000 + address);
  }
  bool ok() const { return project && mapped; }
};

// The map window showing the four loops in turn; each loop's map grabbed into a picture (as the
// screen would draw it) when `paint`. Kept out of line so that callgrind can count it alone
// (--toggle-collect='*showFourLoopMaps*').
[[gnu::noinline]] void showFourLoopMaps(const MapPanels& panels, bool paint) {
  TFormMap form(TAuthority::Editor, true);
  form.resize(1200, 800);
  form.setExpectedPanel(panels.project.get());
  form.setActualPanel(panels.mapped.get());
  form.show();
  for (int loop = 1; loop <= kLoops; ++loop) {
    if (loop > 1) form.LoopSelection()->setCurrentIndex(loop - 1);
    if (paint) {
      const QPixmap frame = form.grab();
      benchmark::DoNotOptimize(frame.cacheKey());
    }
  }
  benchmark::DoNotOptimize(form.Map());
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
  const MapPanels panels;
  if (!panels.ok()) {
    state.SkipWithError("cannot open the panel");
    return;
  }
  for (auto _ : state) showFourLoopMaps(panels, false);
}
BENCHMARK(BM_ShowFourLoopMaps)->Unit(benchmark::kMillisecond);

// The pair in one run, measured in turn: opening the largest panel, then its four loop maps
// shown and painted (each loop's map grabbed into a picture, as the screen would draw it).
// Counters: minimum, median and maximum of each in milliseconds, and the ratio of the medians
// (the map should cost at most three openings); the kernel's time, page faults and thread
// switches of a pass of the maps.
void BM_PaintedLoopMapsAgainstOpen(benchmark::State& state) {
  const MapPanels panels;
  if (!panels.ok()) {
    state.SkipWithError("cannot open the panel");
    return;
  }
  std::vector<double> open, map;
  QElapsedTimer clock;
  InstructionCounter instructions;
  double openInstructions = 0, mapInstructions = 0;
  // The kernel's share of the maps, for all the program's threads (the painter hands long fills
  // to helper threads): its time, page faults and thread switches.
  double mapSystem = 0, mapFaults = 0, mapSwitches = 0;
  const auto milliseconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  for (auto _ : state) {
    clock.start();
    instructions.start();
    auto panel = openLargest();
    benchmark::DoNotOptimize(panel.get());
    openInstructions += static_cast<double>(instructions.stop());
    open.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    panel.reset();
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    clock.start();
    instructions.start();
    showFourLoopMaps(panels, true);
    mapInstructions += static_cast<double>(instructions.stop());
    map.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    getrusage(RUSAGE_SELF, &after);
    mapSystem += milliseconds(after.ru_stime) - milliseconds(before.ru_stime);
    mapFaults += static_cast<double>(after.ru_minflt - before.ru_minflt);
    mapSwitches += static_cast<double>(after.ru_nvcsw + after.ru_nivcsw - before.ru_nvcsw -
                                       before.ru_nivcsw);
    state.SetIterationTime((open.back() + map.back()) / 1e3);
  }
  // Where the processor's counter cannot be read these stay 0: count under callgrind.
  if (instructions.available()) {
    state.counters["open_instructions"] = openInstructions / static_cast<double>(open.size());
    state.counters["map_instructions"] = mapInstructions / static_cast<double>(map.size());
  }
  const auto quantile = [](std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
  };
  for (const auto& [name, values] : {std::pair{"open", &open}, std::pair{"map", &map}}) {
    state.counters[std::string(name) + "_min"] = quantile(*values, 0);
    state.counters[std::string(name) + "_med"] = quantile(*values, 0.5);
    state.counters[std::string(name) + "_max"] = quantile(*values, 1);
  }
  const auto passes = static_cast<double>(map.size());
  state.counters["map_sys_ms"] = mapSystem / passes;
  state.counters["map_faults"] = mapFaults / passes;
  state.counters["map_switches"] = mapSwitches / passes;
  state.counters["ratio"] = quantile(map, 0.5) / quantile(open, 0.5);
}
BENCHMARK(BM_PaintedLoopMapsAgainstOpen)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
