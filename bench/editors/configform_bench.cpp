// The loop device configuration window on the largest Tarn1000 panel: four loops of 125
// detectors and 125 modules. Opening the panel file into its panel object (the reference the
// window is measured against), showing the window on the opened panel (its grids, model lists
// and first grid filled), the zone and correlation editors opened on one loop and on four, and Select All on a loop's 250 devices from its detector tab (all
// 250 selected, the 125 detectors on the inspector). Run from the release build with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "documents/builtin/builtinfiles.h"
#include "foundation/common/globals.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/vexo/cataloguetables.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"
#include "ui/editors/configform.h"
#include "ui/editors/correlationform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/editors/zoneform.h"
#include <QTreeWidget>

namespace {

constexpr int kLoops = 4;

// A data folder with the Tarn catalogue and a Tarn1000 panel file with every detector and
// module address of its four loops taken.
struct TarnPanels {
  QTemporaryDir home;
  TPropDeviceFactory factory;
  std::unique_ptr<TDefaultDevices> catalogue;
  QString tarn1000;

  TarnPanels() {
    qputenv("QUENBY_HOME", home.path().toLocal8Bit());
    WriteCatalogueTables();
    catalogue = std::make_unique<TDefaultDevices>(nullptr, factory);
    catalogue->SetChannel(TChannel::Vexo_Tarn);
    catalogue->Initialize();
    DefaultDevices = catalogue.get();
    tarn1000 = write(TPanelType::Tarn1000, TNumLoop::nl4, [](TVexoPanel& panel) {
      for (int loop = 1; loop <= kLoops; ++loop) {
        for (int r = 1; r <= 125; ++r) {
          panel.AddDevice(loop, r, TDeviceModel::Tarn_PD, true, 1);
          panel.AddDevice(loop, 200 + r, TDeviceModel::Tarn_ISO, true, 1);
        }
      }
    });
  }

  template <class Fill>
  QString write(TPanelType type, TNumLoop loops, Fill fill) {
    SetFourLoopPanel(type);
    const QString file = home.filePath(PanelTypeToStr(type) + QStringLiteral(".XML"));
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
      out.write(NewPanelDocumentText(type, QStringLiteral("Panel1")).toLatin1());
    out.close();
    auto panel = CreateVexoPanel(type);
    panel->OpenPanel(file);
    panel->Initialize();
    panel->PropPanel()->setNumber_of_Loops(loops);
    fill(*panel);
    panel->SavePanel();
    return file;
  }

  static TarnPanels& get() {
    static TarnPanels* made = new TarnPanels;
    return *made;
  }
};

std::unique_ptr<TVexoPanel> open(TPanelType type, const QString& file) {
  SetFourLoopPanel(type);
  auto panel = CreateVexoPanel(type);
  panel->OpenPanel(file, true);
  panel->Initialize();
  return panel;
}

int devicesOf(TVexoPanel& panel) {
  int devices = 0;
  for (int loop = 1; loop <= kLoops; ++loop) devices += panel.GetNumDevices(loop);
  return devices;
}

// Shows the window on the panel as an administrator opens it.
void show(TFormConfig& form, TVexoPanel& panel) {
  form.setPanel(&panel);
  form.UserType = TAuthority::Administrator;
  form.resize(1200, 800);
  form.show();
  QApplication::processEvents();
}

void BM_OpenTarn1000WithDevices(benchmark::State& state) {
  const QString file = TarnPanels::get().tarn1000;
  int devices = 0;
  for (auto _ : state) {
    auto panel = CreateVexoPanel(TPanelType::Tarn1000);
    if (!panel->OpenPanel(file, true)) state.SkipWithError("cannot open the panel");
    devices = devicesOf(*panel);
    benchmark::DoNotOptimize(panel.get());
  }
  state.counters["devices"] = devices;
}
BENCHMARK(BM_OpenTarn1000WithDevices)->Unit(benchmark::kMillisecond);

void BM_ShowConfigForm(benchmark::State& state) {
  auto panel = open(TPanelType::Tarn1000, TarnPanels::get().tarn1000);
  state.counters["devices"] = devicesOf(*panel);
  for (auto _ : state) {
    TFormConfig form;
    show(form, *panel);
    benchmark::DoNotOptimize(&form);
    state.PauseTiming();
    form.hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowConfigForm)->Unit(benchmark::kMillisecond);

void BM_SelectAllOfALoop(benchmark::State& state) {
  auto panel = open(TPanelType::Tarn1000, TarnPanels::get().tarn1000);
  TFormConfig form;
  show(form, *panel);
  for (auto _ : state) {
    form.SelectAll();
    benchmark::DoNotOptimize(form.ObjectInspector->Props().size());
  }
  state.counters["selected"] = form.ObjectInspector->Props().size();
}
BENCHMARK(BM_SelectAllOfALoop)->Unit(benchmark::kMillisecond);

// A relation editor opened on the panel with one loop in use (its 250 devices) and with all
// four (1000 devices); the two should differ by far less than the device count.
template <class Form>
void openRelationEditor(benchmark::State& state) {
  auto panel = open(TPanelType::Tarn1000, TarnPanels::get().tarn1000);
  const int loops = int(state.range(0));
  panel->PropPanel()->setNumber_of_Loops(loops == 1 ? TNumLoop::nl1 : TNumLoop::nl4);
  int offered = 0;
  for (auto _ : state) {
    Form form;
    form.setVexoPanel(panel.get());
    form.UserType = TAuthority::Administrator;
    form.show();
    QApplication::processEvents();
    offered = form.lvSourceInputs->topLevelItemCount();
    state.PauseTiming();
    form.hide();
    state.ResumeTiming();
  }
  state.counters["offered"] = offered;
}

void BM_OpenZoneEditor(benchmark::State& state) { openRelationEditor<TFormZone>(state); }
BENCHMARK(BM_OpenZoneEditor)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The correlation editor likewise: its available lists, its 199 groups and their marks.
void BM_OpenCorrelationEditor(benchmark::State& state) {
  openRelationEditor<TFormCorrelation>(state);
}
BENCHMARK(BM_OpenCorrelationEditor)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
