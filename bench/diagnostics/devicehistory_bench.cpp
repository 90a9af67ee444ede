// Recording a sample of every device of the largest panel (four loops of 250) into a device
// status history that already holds 1,000 devices of 100 samples each, and saving it, next to
// saving the same history unchanged: what a Device Faults refresh adds to the save it ends with.
// Run with --benchmark_counters_tabular=true.

#include <benchmark/benchmark.h>

#include <QFile>
#include <memory>

#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/devicestatus/devicestatehistory.h"
#include "diagnostics/devicestatus/devicestatusrows.h"
#include "fixtures/largestpanel.h"
#include "model/panels/vexo/vexopanel.h"

namespace {

constexpr int kLoops = 4;
constexpr int kSamples = 100;

struct FullHistory {
  std::unique_ptr<TVexoPanel> panel;
  QString history;
  QByteArray historyBytes;

  FullHistory() {
    LargestPanel& largest = LargestPanel::get();
    WriteStartupFiles(TChannel::Vexo_Mavro, 0);
    panel = CreateVexoPanel(LargestPanel::kType);
    panel->OpenPanel(largest.file);
    panel->Initialize();
    panel->PropPanel()->setDatabase_Version(QStringLiteral("18"));
    for (int loop = 1; loop <= kLoops; ++loop)
      for (int i = 0; i < panel->GetNumDevices(loop); ++i) {
        TPropDevice* device = panel->GetDevice(loop, i);
        device->setSerial_Number(QString::number(2100000000 + loop * 1000 + device->Device_Address()));
      }
    DiagnosticsMainWindow().CurrentPanel = [this] { return panel.get(); };

    // The history as 100 refreshes leave it.
    history = largest.home.filePath(QStringLiteral("Panel1.DSH"));
    LoadDeviceStateLookups(history);
    DeviceStatusHistoryFile().SetFileName(history);
    const auto document = DeviceStatusHistoryFile().Bound();
    TDeviceSnapshotRecorder recorder;
    for (int loop = 1; loop <= kLoops; ++loop)
      for (int i = 0; i < panel->GetNumDevices(loop); ++i) recorder.Record(*panel->GetDevice(loop, i), loop);
    for (int i = 0, n = document.Count(); i < n; ++i) {
      const auto entry = document.Get_DeviceStatus(i);
      const auto first = entry.Get_Value(0);
      for (int s = 1; s < kSamples; ++s) {
        const auto sample = entry.Add();
        sample.Set_DT(first.Get_DT());
        sample.Set_D(first.Get_D());
        sample.Set_SB(first.Get_SB());
        sample.Set_TB(first.Get_TB());
        sample.Set_Q(first.Get_Q());
        sample.Set_L(first.Get_L());
      }
    }
    DeviceStatusHistoryFile().Save();
    QFile in(history);
    if (in.open(QIODevice::ReadOnly)) historyBytes = in.readAll();
  }

  // Puts the history file back as it was and binds it anew.
  void reset() {
    QFile out(history);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(historyBytes);
    out.close();
    DeviceStatusHistoryFile().Unbind();
    DeviceStatusHistoryFile().SetFileName(history);
  }
};

FullHistory& full() {
  static FullHistory* made = new FullHistory;
  return *made;
}

void BM_SaveHistoryUnchanged(benchmark::State& state) {
  FullHistory& h = full();
  for (auto _ : state) {
    state.PauseTiming();
    h.reset();
    state.ResumeTiming();
    DeviceStatusHistoryFile().Save();
  }
  state.counters["bytes"] = double(h.historyBytes.size());
}
BENCHMARK(BM_SaveHistoryUnchanged)->Unit(benchmark::kMillisecond);

void BM_RecordEveryDeviceAndSave(benchmark::State& state) {
  FullHistory& h = full();
  for (auto _ : state) {
    state.PauseTiming();
    h.reset();
    state.ResumeTiming();
    TDeviceSnapshotRecorder recorder;
    for (int loop = 1; loop <= kLoops; ++loop)
      for (int i = 0; i < h.panel->GetNumDevices(loop); ++i)
        recorder.Record(*h.panel->GetDevice(loop, i), loop);
    DeviceStatusHistoryFile().Save();
  }
}
BENCHMARK(BM_RecordEveryDeviceAndSave)->Unit(benchmark::kMillisecond);

// The Device Faults rows of every device with their samples recorded and the history saved:
// against BM_RecordEveryDeviceAndSave, what the rows add to a refresh.
void BM_BuildDeviceFaultsRows(benchmark::State& state) {
  FullHistory& h = full();
  for (auto _ : state) {
    state.PauseTiming();
    h.reset();
    state.ResumeTiming();
    const TDeviceFaultsList list = BuildDeviceFaults(*h.panel, {true, true, true, true});
    benchmark::DoNotOptimize(list.rows.data());
  }
}
BENCHMARK(BM_BuildDeviceFaultsRows)->Unit(benchmark::kMillisecond);

}  // namespace
