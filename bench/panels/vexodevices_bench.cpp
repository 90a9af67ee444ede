// The device lists of an addressable panel at growing sizes. Opening the largest panel file
// (four loops, every address of every loop taken, each device with its eight notifications)
// into its panel object, which builds a device object for every element, next to opening the
// same file as a bare document; the same open at a quarter and half of the devices; and moving
// or deleting every device of one loop. Run with --benchmark_counters_tabular=true; the peak
// resident memory of the process is reported as a counter, and the run ends with the growth of
// each benchmark's time per doubling of its size (linear work: 2x).
//
// A loop built just before its timed work still sits partly in the processor core's own
// caches (a megabyte or two), and a small loop far more of it than a large one: moving 250
// devices ran about an eighth faster from a loop just built than from emptied caches, moving
// 1000 no faster, which read as growth above linear where there is none. Each timed run over
// a loop therefore starts with the core's caches emptied, so that every size starts alike.
// For the growth table run
//   --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// (medians; the sizes' runs interleaved, so that the machine's changing load falls on every
// size alike).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

#include "documents/vexo/vexopanel.h"
#include "model/panels/vexo/deviceaddressing.h"
#include "fixtures/growthreporter.h"
#include "fixtures/instructions.h"
#include "fixtures/largestpanel.h"

namespace {

constexpr TPanelType kType = LargestPanel::kType;
constexpr int kLoops = 4;

// The data folder and catalogue of the largest panel serve every panel made here.
LargestPanel& catalogue() { return LargestPanel::get(); }

// A new panel file; its object is open and initialized.
std::unique_ptr<TVexoPanel> newPanel(const QString& file) {
  QFile out(file);
  if (out.open(QIODevice::WriteOnly))
    out.write(NewPanelDocumentText(kType, QStringLiteral("Panel1")).toLatin1());
  out.close();
  auto panel = CreateVexoPanel(kType);
  panel->OpenPanel(file);
  panel->Initialize();
  panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
  return panel;
}

TDeviceModel modelAt(int address) {
  return address % 2 ? TDeviceModel::Drosk_PS : TDeviceModel::Drosk_MM1;
}

int largestPerLoop() {
  static const int perLoop = [] {
    catalogue();
    return CreateVexoPanel(kType)->MaxDevicePerLoop();
  }();
  return perLoop;
}

// The panel file with `perLoop` devices on each of the four loops (the largest: every address).
const QString& panelFile(int perLoop) {
  static std::map<int, QString> files;
  QString& file = files[perLoop];
  if (file.isEmpty() && perLoop == largestPerLoop()) file = catalogue().file;
  if (file.isEmpty()) {
    file = catalogue().home.filePath(QStringLiteral("Panel%1.XML").arg(perLoop));
    auto panel = newPanel(file);
    for (int loop = 1; loop <= kLoops; ++loop)
      for (int addr = 1; addr <= perLoop; ++addr) panel->AddDevice(loop, addr, modelAt(addr), true, 1);
    panel->SavePanel();
  }
  return file;
}

double peakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// The instructions per run beside the time, where the processor's counter can be read.
class Instructions {
 public:
  void start() { counter_.start(); }
  void stop() { total_ += counter_.stop(); }
  void report(benchmark::State& state) const {
    if (counter_.available())
      state.counters["instructions"] =
          benchmark::Counter(static_cast<double>(total_), benchmark::Counter::kAvgIterations);
  }

 private:
  InstructionCounter counter_;
  long long total_ = 0;
};

// One open of each side, destruction included, as each timed run does it: the instruction
// counter and the clock cover the same work on both sides. Kept out of line so that callgrind
// counts one run exactly on a machine whose processor counter cannot be read:
//   valgrind --tool=callgrind --toggle-collect='(anonymous namespace)::openBareOnce*' ...
//   valgrind --tool=callgrind --toggle-collect='(anonymous namespace)::openPanelOnce*' ...
// (with --benchmark_filter naming one benchmark and --benchmark_min_time=0.01: one run).
[[gnu::noinline]] bool openBareOnce(const QString& file) {
  const auto document = vexodoc::LoadVexoPanel(file);
  return !document.isNull();
}

// The devices of the panel opened, or -1 when it does not open.
[[gnu::noinline]] int openPanelOnce(const QString& file) {
  auto panel = CreateVexoPanel(kType);
  if (!panel->OpenPanel(file, true)) return -1;
  int devices = 0;
  for (int loop = 1; loop <= kLoops; ++loop) devices += panel->GetNumDevices(loop);
  return devices;
}

void BM_OpenBareDocument(benchmark::State& state) {
  const QString file = panelFile(largestPerLoop());
  Instructions instructions;
  for (auto _ : state) {
    instructions.start();
    const bool opened = openBareOnce(file);
    instructions.stop();
    if (!opened) state.SkipWithError("cannot open the document");
  }
  instructions.report(state);
  state.counters["peak_MB"] = peakResidentMB();
}
BENCHMARK(BM_OpenBareDocument)->Unit(benchmark::kMillisecond);

// Opening the panel with `range(0)` devices on each loop; without an argument, the largest.
void openPanel(benchmark::State& state, int perLoop) {
  const QString file = panelFile(perLoop);
  int devices = 0;
  Instructions instructions;
  for (auto _ : state) {
    instructions.start();
    devices = openPanelOnce(file);
    instructions.stop();
    if (devices < 0) state.SkipWithError("cannot open the panel");
  }
  instructions.report(state);
  state.counters["devices"] = devices;
  state.counters["peak_MB"] = peakResidentMB();
}

void BM_OpenPanelWithDevices(benchmark::State& state) { openPanel(state, largestPerLoop()); }
BENCHMARK(BM_OpenPanelWithDevices)->Unit(benchmark::kMillisecond);

// The check of every stored value that opening a panel file on the main window runs after
// the open (nothing to put back in this file): it should cost under a twentieth of the open
// above. Out of line for callgrind (--toggle-collect='(anonymous namespace)::checkStoredOnce*').
[[gnu::noinline]] int checkStoredOnce(TVexoPanel& panel, const QString& file) {
  return static_cast<int>(panel.PutBackStoredValues(file).size());
}

void BM_CheckStoredValuesOfOpenPanel(benchmark::State& state) {
  const QString file = panelFile(largestPerLoop());
  auto panel = CreateVexoPanel(kType);
  if (!panel->OpenPanel(file, true)) {
    state.SkipWithError("cannot open the panel");
    return;
  }
  panel->Initialize();
  Instructions instructions;
  for (auto _ : state) {
    instructions.start();
    const int putBack = checkStoredOnce(*panel, file);
    instructions.stop();
    if (putBack != 0) state.SkipWithError("the check put back a value of a file holding none");
  }
  instructions.report(state);
}
BENCHMARK(BM_CheckStoredValuesOfOpenPanel)->Unit(benchmark::kMillisecond);

void BM_OpenPanelGrowth(benchmark::State& state) {
  openPanel(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_OpenPanelGrowth)->Arg(62)->Arg(125)->Arg(250)->Unit(benchmark::kMillisecond);

// One loop of `count` devices, each wired to the next address as a mapped loop is.
std::unique_ptr<TVexoPanel> loopOf(const QString& file, int count) {
  auto panel = newPanel(file);
  for (int addr = 1; addr <= count; ++addr) {
    TPropDevice* device = panel->AddDevice(1, addr, modelAt(addr), true, 1);
    if (device) device->setNext_Address(addr + 1);
  }
  return panel;
}

// Fills the processor core's caches with other data: writes a block well beyond any core's
// own caches, a cache line at a time.
void evictCoreCaches() {
  static std::vector<char> other(32 << 20);
  for (std::size_t at = 0; at < other.size(); at += 64) ++other[at];
  benchmark::DoNotOptimize(other.data());
  benchmark::ClobberMemory();
}

// Times `work` on a fresh loop of `range(0)` devices; `fault` names what it left wrong, if
// anything.
template <class Work, class Fault>
void overALoop(benchmark::State& state, const char* fileName, Work work, Fault fault) {
  const int count = static_cast<int>(state.range(0));
  const QString file = catalogue().home.filePath(QLatin1String(fileName));
  for (auto _ : state) {
    state.PauseTiming();
    auto panel = loopOf(file, count);
    evictCoreCaches();
    state.ResumeTiming();
    work(*panel, count);
    state.PauseTiming();
    if (const char* what = fault(*panel, count)) state.SkipWithError(what);
    panel.reset();
    state.ResumeTiming();
  }
}

// Every device of the loop moved to a free address, each move rewiring the device before it.
void BM_MoveEveryDevice(benchmark::State& state) {
  overALoop(
      state, "Moves.XML",
      [](TVexoPanel& panel, int count) {
        for (int addr = count; addr >= 1; --addr) panel.MoveDevice(1, addr, addr + count);
      },
      [](TVexoPanel& panel, int count) -> const char* {
        TPropDevice* first = panel.GetDeviceByAddr(1, count + 1);
        const bool moved = panel.GetNumDevices(1) == count && first;
        return moved && first->Next_Address() == count + 2 ? nullptr
                                                           : "a device was lost or not rewired";
      });
}
BENCHMARK(BM_MoveEveryDevice)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// Every device of the loop deleted, from the last address down.
void BM_DeleteFromLastAddress(benchmark::State& state) {
  overALoop(
      state, "Deletes.XML",
      [](TVexoPanel& panel, int count) {
        for (int addr = count; addr >= 1; --addr) panel.DeleteDevice(1, addr, true);
      },
      [](TVexoPanel& panel, int) -> const char* {
        return panel.GetNumDevices(1) == 0 ? nullptr : "a device was not deleted";
      });
}
BENCHMARK(BM_DeleteFromLastAddress)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// `range(0)` devices added by quantity at the first address of an empty loop, then all of them
// selected and deleted, as the configuration window does it. 125 against 25 should stay under
// seven times the time.
void BM_AddThenDeleteByQuantity(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const QString file = catalogue().home.filePath(QStringLiteral("AddDelete.XML"));
  for (auto _ : state) {
    state.PauseTiming();
    auto panel = newPanel(file);
    TDeviceAddressing rules(*panel, 1, 1, panel->MaxDevicePerLoop());
    rules.Quantity = count;
    state.ResumeTiming();
    const bool added = rules.AddDevices(1, 1, TDeviceModel::Drosk_PS) != nullptr;
    const int listed = panel->GetNumDevices(1);
    QSet<int> selected;
    for (int addr = 1; addr <= count; ++addr) selected.insert(addr);
    rules.DeleteSelectedDevices(selected, true);
    state.PauseTiming();
    if (!added || listed != count || panel->GetNumDevices(1) != 0)
      state.SkipWithError("devices were not all added and deleted");
    panel.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddThenDeleteByQuantity)->Arg(25)->Arg(125)->Unit(benchmark::kMillisecond);

}  // namespace
