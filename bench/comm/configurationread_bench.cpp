// Reading the whole configuration of a panel of four loops with 250 devices each from the
// panel simulator over loopback TCP, as the session reads it: one request at a time, each sent
// from the reply of the one before. The counter `per_round_trip` is the wall time of a read
// divided by its requests; the simulator answers in the same process and thread, so its work
// is inside that figure, which is thus an upper bound of the session's own cost per round
// trip. `BM_StatusRoundTrip` measures the round trip alone: the link, the chain and the event
// loop, with the simulator's answer and nothing decoded. The read runs with the copies of
// every record kept under Downloaded/ and Uploaded/ (argument 1), as the program keeps them,
// and without them (0) for comparison. With argument 1 the panel sends what the copies of the
// read before hold, as a panel read again does; with argument 2 every copy on disk differs
// from what the panel sends (changed outside the timing), so that each one is replaced.
// Run from the release build.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "comm/session/sessionfakes.h"
#include "comm/session/taggedrecordcodec.h"
#include "foundation/common/prompt.h"
#include "model/panels/records/configureddevice.h"
#include "model/properties/vexo/cataloguetables.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"
#include "sim/vexosimulator.h"
#include "wire/linkfakes.h"

namespace {

constexpr TPanelType kType = TPanelType::Pelm1000;
constexpr int kLoops = 4;
constexpr int kDevicesPerLoop = 250;

// A panel whose configuration the session wrote once: every device configured and found.
struct SimulatedPanel {
  QTemporaryDir home;
  TPropDeviceFactory factory;
  std::unique_ptr<TDefaultDevices> catalogue;
  std::unique_ptr<VexoSimulator> simulator;
  std::unique_ptr<SessionPanels> panels;
  std::unique_ptr<TVexoSessionManager> manager;
  std::unique_ptr<SessionWindow> window;
  RecordingStatusWindow statusWindow;
  RecordingDiagnostics diagnostics;
  TaggedRecordCodec codec;
  bool ready = false;

  SimulatedPanel() {
    qputenv("QUENBY_HOME", home.path().toLocal8Bit());
    CurrentChannel = TChannel::Vexo_Mavro;
    WriteCatalogueTables();
    catalogue = std::make_unique<TDefaultDevices>(nullptr, factory);
    catalogue->SetChannel(TChannel::Vexo_Mavro);
    catalogue->Initialize();
    DefaultDevices = catalogue.get();

    simulator = std::make_unique<VexoSimulator>();
    simulator->panel.modelCode = 'g';
    simulator->panel.dbVersion = 18;
    const quint16 port = simulator->listenTcp();
    panels = std::make_unique<SessionPanels>(kType);
    panels->useTcp(port);
    panels->expected()->PropPanel()->setPassword("1234");
    simulator->panel.password = QByteArray::fromHex("21430000");
    manager = std::make_unique<TVexoSessionManager>();
    window = std::make_unique<SessionWindow>(*manager, *panels);
    manager->SetServices({window.get(), &statusWindow, nullptr, &diagnostics, &diagnostics, nullptr});
    manager->SetRecordCodec(&codec);
    for (TVexoPanel* panel : {panels->expected(), panels->actual(), panels->mapping()})
      panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
    for (int loop = 1; loop <= kLoops; ++loop)
      for (int address = 1; address <= kDevicesPerLoop; ++address) {
        TPropDevice* device =
            panels->expected()->AddDevice(loop, address, TDeviceModel::Drosk_PS, true, 1);
        if (device) device->setCard_Address(loop);
        simulator->panel.foundDevices[{static_cast<quint8>(loop), static_cast<quint16>(address - 1)}] =
            actualDeviceReply(loop, address, TDeviceModel::Drosk_PS, 1);
      }
    int connected = 0;
    window->ConnectToPanel([&](QObject*) { ++connected; });
    if (!waitUntil([&] { return connected == 1; })) {
      qWarning("%s", qPrintable(window->lines.join(u'\n')));
      return;
    }
    int written = 0;
    manager->Configuration_Download([&](QObject*) { ++written; });
    ready = waitUntil([&] { return written == 1; }, 600000);
    if (!ready) qWarning("%s", qPrintable(window->lines.join(u'\n')));
  }
};

// Changes one byte of every record copy of a read, in place, so that the next read finds
// none of its records on disk already. Answers how many copies it changed.
int alterReadCopies(const QString& home) {
  QDir folder(home + QStringLiteral("/Uploaded"));
  int altered = 0;
  for (const QString& name : folder.entryList(QDir::Files)) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadWrite)) continue;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) continue;
    bytes[bytes.size() - 1] = static_cast<char>(bytes.back() ^ 0x5A);
    file.seek(0);
    if (file.write(bytes) == bytes.size()) ++altered;
  }
  return altered;
}

// One read of the whole configuration; answers whether it completed. Kept out of line so that
// callgrind can count it alone (--toggle-collect='*readConfiguration*').
[[gnu::noinline]] bool readConfiguration(SimulatedPanel& panel) {
  panel.simulator->panel.clearRequests();
  panel.codec.loaded.clear();
  // The event loop waits for the sockets as the program's does (no polling).
  QEventLoop loop;
  bool read = false;
  QTimer::singleShot(600000, &loop, &QEventLoop::quit);
  panel.manager->Configuration_Upload([&](QObject*) {
    read = true;
    loop.quit();
  });
  loop.exec();
  return read;
}

// Made by the first benchmark that needs it; main removes it, and with it its data folder,
// while the application still exists.
std::unique_ptr<SimulatedPanel>& simulatedPanelSlot() {
  static std::unique_ptr<SimulatedPanel> panel;
  return panel;
}

SimulatedPanel* simulatedPanel() {
  std::unique_ptr<SimulatedPanel>& panel = simulatedPanelSlot();
  if (!panel) panel = std::make_unique<SimulatedPanel>();
  return panel.get();
}

void BM_ConfigurationRead(benchmark::State& state) {
  SimulatedPanel* panel = simulatedPanel();
  if (!panel->ready) {
    state.SkipWithError("the simulated panel could not be written");
    return;
  }
  SetRecordCopiesKept(state.range(0) != 0);
  const bool changed = state.range(0) == 2;
  // The copies to change come from a read before the measured ones.
  if (changed && !readConfiguration(*panel)) {
    state.SkipWithError("the read did not complete");
    return;
  }
  double requests = 0;
  for (auto _ : state) {
    if (changed) {
      state.PauseTiming();
      const int altered = alterReadCopies(panel->home.path());
      state.ResumeTiming();
      if (altered == 0) {
        state.SkipWithError("no record copy to change");
        return;
      }
    }
    if (!readConfiguration(*panel)) {
      state.SkipWithError("the read did not complete");
      return;
    }
    requests += static_cast<double>(panel->simulator->requests().size());
  }
  SetRecordCopiesKept(true);
  state.counters["round_trips_per_read"] =
      benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
  state.counters["per_round_trip"] =
      benchmark::Counter(requests, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConfigurationRead)
    ->ArgName("copies")
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    // The copies may be written on a thread of their own: its time is the read's too.
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);

// The round trip alone: status requests, each sent from the completion of the one before,
// through the same link, event loop and simulator, with nothing decoded into a panel.
void BM_StatusRoundTrip(benchmark::State& state) {
  SimulatedPanel* panel = simulatedPanel();
  if (!panel->ready) {
    state.SkipWithError("the simulated panel could not be written");
    return;
  }
  constexpr int kRequests = 500;
  for (auto _ : state) {
    QEventLoop loop;
    int left = kRequests;
    std::function<void(QObject*)> next = [&](QObject*) {
      if (--left == 0) {
        loop.quit();
        return;
      }
      panel->manager->PanelStatus_Upload(next);
    };
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    panel->manager->PanelStatus_Upload(next);
    loop.exec();
    if (left != 0) {
      state.SkipWithError("the status requests did not complete");
      return;
    }
  }
  state.counters["per_round_trip"] =
      benchmark::Counter(kRequests, benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_StatusRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (simulatedPanelSlot()) DefaultDevices = nullptr;
  simulatedPanelSlot().reset();
  return 0;
}
