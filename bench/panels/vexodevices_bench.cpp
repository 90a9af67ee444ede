// Opening the largest addressable panel file (four loops, every address of every loop taken,
// each device with its eight notifications) into its panel object, which builds a device
// object for every element, next to opening the same file as a bare document. Run with
// --benchmark_counters_tabular=true; the peak resident memory of the process is reported as
// a counter.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "documents/builtin/builtinfiles.h"
#include "documents/vexo/vexopanel.h"
#include "foundation/common/globals.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/cataloguetables.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"

namespace {

constexpr TPanelType kType = TPanelType::Olvar4;

struct LargestPanel {
  QTemporaryDir home;
  QString file;
  TPropDeviceFactory factory;
  std::unique_ptr<TDefaultDevices> catalogue;

  LargestPanel() {
    qputenv("QUENBY_HOME", home.path().toLocal8Bit());
    SetFourLoopPanel(kType);
    WriteCatalogueTables();
    catalogue = std::make_unique<TDefaultDevices>(nullptr, factory);
    catalogue->SetChannel(TChannel::Vexo_Mavro);
    catalogue->Initialize();
    DefaultDevices = catalogue.get();
    file = home.filePath(QStringLiteral("Panel1.XML"));
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
      out.write(NewPanelDocumentText(kType, QStringLiteral("Panel1")).toLatin1());
    out.close();
    auto panel = CreateVexoPanel(kType);
    panel->OpenPanel(file);
    panel->Initialize();
    const int loops = 4;
    panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
    for (int loop = 1; loop <= loops; ++loop)
      for (int addr = 1; addr <= panel->MaxDevicePerLoop(); ++addr)
        panel->AddDevice(loop, addr, addr % 2 ? TDeviceModel::Drosk_PS : TDeviceModel::Drosk_MM1,
                         true, 1);
    panel->SavePanel();
  }
};

LargestPanel& largest() {
  static LargestPanel* made = new LargestPanel;
  return *made;
}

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
