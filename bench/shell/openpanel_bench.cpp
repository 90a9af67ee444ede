// Opening an addressable panel on the main window: a Tarn1000 of four loops, each with every
// detector and module address taken (250 devices a loop), selected in the tree. The open
// makes the panel's four objects, checks the data version and applies the catalogue to every
// device; it should stay within six times the plain open of the largest panel file into one
// panel object (BM_OpenPanelWithDevices of bench_panels).
#include <benchmark/benchmark.h>

#include <QTreeWidget>

#include "foundation/common/globals.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/vexo/propvexopanel.h"
#include "shell/largeproject.h"
#include "ui/shell/projecttree.h"

namespace {

constexpr int kLoops = 4;

// Fills the project's new Tarn1000 panel: detectors at 1 to 125, modules at 201 to 325 of
// every loop.
bool writeFullPanel(LargeProject& large, const QString& name) {
  if (!large.project().NewPanel(TPanelType::Tarn1000, name) ||
      !large.project().AddPanelAsRegion(0, name, TPanelType::Tarn1000))
    return false;
  SetFourLoopPanel(TPanelType::Tarn1000);
  std::unique_ptr<TVexoPanel> panel = CreateVexoPanel(TPanelType::Tarn1000);
  if (!panel->OpenPanel(VexoFiles().PanelFileName(name))) return false;
  panel->Initialize();
  panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
  for (int loop = 1; loop <= kLoops; ++loop)
    for (int address = 1; address <= 125; ++address) {
      if (!panel->AddDevice(loop, address, TDeviceModel::Tarn_PD, true, 1)) return false;
      if (!panel->AddDevice(loop, 200 + address, TDeviceModel::Tarn_RLY, true, 1)) return false;
    }
  return panel->SavePanel();
}

void BM_OpenVexoPanel(benchmark::State& state) {
  LargeProject large;
  if (!large.form->LoggedOn() || !writeFullPanel(large, QStringLiteral("FULL"))) {
    state.SkipWithError("the panel could not be written");
    return;
  }
  large.form->BuildProjectTree(LargeProject::kName);
  QTreeWidget& tree = *large.form->ProjectTree();
  QTreeWidgetItem* root = tree.topLevelItem(0);
  QTreeWidgetItem* panelNode = root->child(0);
  int devices = 0;
  for (auto _ : state) {
    // The project node saves and lets go of the panel; selecting the panel opens it again.
    state.PauseTiming();
    tree.setCurrentItem(root);
    state.ResumeTiming();
    tree.setCurrentItem(panelNode);
    auto* panel = dynamic_cast<TVexoPanel*>(large.form->Panel());
    if (!panel || !large.form->ActualPanel()) {
      state.SkipWithError("the panel did not open");
      return;
    }
    devices = 0;
    for (int loop = 1; loop <= kLoops; ++loop) devices += panel->GetNumDevices(loop);
  }
  state.counters["devices"] = devices;
}
BENCHMARK(BM_OpenVexoPanel)->Unit(benchmark::kMillisecond);

}  // namespace
