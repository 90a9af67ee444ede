// Opening an addressable panel on the main window: a Tarn1000 of four loops, each with every
// detector and module address taken (250 devices a loop), selected in the tree. The open
// makes the panel's four objects, checks the data version and applies the catalogue to every
// device; it should stay within six times the plain open of the largest panel file into one
// panel object (BM_OpenPanelWithDevices of bench_panels).
//
// The open checks every value the file stores against what its setting can take; the check
// alone is BM_CheckStoredValuesOfOpenVexoPanel, run on the panel the open left. It should cost
// no more than a twentieth of the open without it. Counted with callgrind (release build, one
// run each):
//   valgrind --tool=callgrind --toggle-collect='TFormZorvik::OpenVexoPanel(*'
//     bench_shell --benchmark_filter=BM_OpenVexoPanel --benchmark_min_time=0.01
//   valgrind --tool=callgrind --toggle-collect='(anonymous namespace)::checkStoredOnce*'
//     bench_shell --benchmark_filter=BM_CheckStored --benchmark_min_time=0.01
// (each one command); the check inside the open is TFormZorvik::PutBackStoredValues in
// callgrind_annotate --inclusive=yes of the first.
// With the check reading value by value through the panel: open 139.6 M, the check in it
// 65.9 M (the open without it 73.7 M: +89 %). Now each class's limits are judged once, each
// stored text a setting took is known at once after, the elements of the devices and of the
// panel's setting groups (events, zones, accounts, IP settings) are looked over in place, a
// look that cannot vouch for a value reads it through the panel as before, and the system
// events not made yet are looked over in their elements rather than made: open 76.5 M, the
// check in it 3.6 M (first objects of each class included; the open without it 72.9 M:
// +4.9 %), the check alone on the opened panel 3.4 M.
#include <benchmark/benchmark.h>

#include <QTreeWidget>

#include "foundation/common/globals.h"
#include "foundation/files/vexofiles.h"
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

// The project's tree, its one panel written full; nullptr (the benchmark skipped) when it
// could not be.
QTreeWidget* treeOfFullPanel(LargeProject& large, benchmark::State& state) {
  if (!large.form->LoggedOn() || !writeFullPanel(large, QStringLiteral("FULL"))) {
    state.SkipWithError("the panel could not be written");
    return nullptr;
  }
  large.form->BuildProjectTree(LargeProject::kName);
  return large.form->ProjectTree();
}

void BM_OpenVexoPanel(benchmark::State& state) {
  LargeProject large;
  QTreeWidget* const shown = treeOfFullPanel(large, state);
  if (!shown) return;
  QTreeWidget& tree = *shown;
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

// Out of line for callgrind.
[[gnu::noinline]] int checkStoredOnce(TPanelBase& panel, const QString& file) {
  return static_cast<int>(panel.PutBackStoredValues(file).size());
}

// The check of every stored value the open above runs, alone, on the panel it opened (a file
// holding nothing to put back).
void BM_CheckStoredValuesOfOpenVexoPanel(benchmark::State& state) {
  LargeProject large;
  QTreeWidget* const tree = treeOfFullPanel(large, state);
  if (!tree) return;
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  TPanelBase* panel = large.form->Panel();
  if (!panel) {
    state.SkipWithError("the panel did not open");
    return;
  }
  const QString file = VexoFiles().PanelFileName(QStringLiteral("FULL"));
  for (auto _ : state)
    if (checkStoredOnce(*panel, file) != 0)
      state.SkipWithError("the check put back a value of a file holding none");
}
BENCHMARK(BM_CheckStoredValuesOfOpenVexoPanel)->Unit(benchmark::kMillisecond);

}  // namespace
