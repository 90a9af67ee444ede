// Building the project tree of a large project: the time should grow with the panels, not
// faster (400 panels under five times 100). The program's main is the start benchmark's.
#include <benchmark/benchmark.h>

#include <QTreeWidget>

#include "shell/largeproject.h"
#include "ui/shell/projecttree.h"

namespace {

// The main window's project with `panels` addressable panels, each added directly to it.
struct ProjectOfPanels : LargeProject {
  explicit ProjectOfPanels(int panels) {
    for (int n = 0; n < panels; ++n)
      project().AddPanelAsRegion(n, QStringLiteral("PANEL%1").arg(n + 1), TPanelType::Tarn254);
  }
};

void BM_BuildProjectTree(benchmark::State& state) {
  ProjectOfPanels large(static_cast<int>(state.range(0)));
  if (!large.form->LoggedOn()) {
    state.SkipWithError("the logon failed");
    return;
  }
  for (auto _ : state) large.form->BuildProjectTree(LargeProject::kName);
  const QTreeWidgetItem* root = large.form->ProjectTree()->topLevelItem(0);
  if (root->childCount() != state.range(0)) state.SkipWithError("panels missing from the tree");
  state.counters["panels"] = static_cast<double>(root->childCount());
}
BENCHMARK(BM_BuildProjectTree)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// The nodes alone: the subtrees of the panels made and freed outside any tree, to tell the
// tree's own cost from the project's and the window's.
void BM_PanelSubtrees(benchmark::State& state) {
  for (auto _ : state) {
    QTreeWidgetItem root;
    for (int n = 0; n < state.range(0); ++n)
      AddVexoPanelNodes(new QTreeWidgetItem(&root), 9);
  }
}
BENCHMARK(BM_PanelSubtrees)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
