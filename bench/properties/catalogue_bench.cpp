// The device catalogue of an addressable channel built from the data folder's tables, as every
// start of the program builds it before its logon window: the tables read and indexed, then a
// default device made and fitted out for each model of the series (its value texts, the
// enumeration values it offers, its property defaults). Each iteration builds a new catalogue
// from the files; its end is left out. Instructions per build are reported where the processor's
// counter can be read.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "fixtures/instructions.h"
#include "model/properties/vexo/cataloguetables.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"

namespace {

struct CatalogueFolder {
  QTemporaryDir home;
  bool written = false;
  CatalogueFolder() {
    qputenv("QUENBY_HOME", home.path().toLocal8Bit());
    written = WriteCatalogueTables();
  }
};

void BM_CatalogueInitialize(benchmark::State& state) {
  static CatalogueFolder folder;
  if (!folder.written) {
    state.SkipWithError("the catalogue tables could not be written");
    return;
  }
  TPropDeviceFactory factory;
  InstructionCounter counter;
  long long instructions = 0;
  for (auto _ : state) {
    counter.start();
    auto catalogue = std::make_unique<TDefaultDevices>(nullptr, factory);
    catalogue->SetChannel(TChannel::Vexo_Mavro);
    catalogue->Initialize();
    instructions += counter.stop();
    // Its end is not part of a start.
    state.PauseTiming();
    const bool built = catalogue->GetDefaultDevice(TDeviceModel::Drosk_PS) != nullptr;
    catalogue.reset();
    state.ResumeTiming();
    if (!built) {
      state.SkipWithError("the catalogue has no default device");
      break;
    }
  }
  if (counter.available()) {
    state.counters["instructions"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kAvgIterations);
  }
}
BENCHMARK(BM_CatalogueInitialize)->Unit(benchmark::kMillisecond);

}  // namespace
