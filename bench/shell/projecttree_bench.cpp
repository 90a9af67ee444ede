// Building the project tree of a large project: the time should grow with the panels, not
// faster (400 panels at most 4.4 times 100). The program's main is the start benchmark's.
//  - BM_ProjectTreePair: the tree of 100 addressable panels and that of 400 built in turn in
//    one run (100, 400, 100, 400, ...), so that a change of the machine's load falls on both
//    alike. Each size is built twice: into a tree holding no panel, as the first build of an
//    opened project does ("p100", "p400", "ratio"), then again over its own nodes, as after a
//    change of the project ("rebuild100", "rebuild400", "rebuild_ratio"). Counters: minimum,
//    median and maximum of each in milliseconds, the ratios of the medians, and the
//    instructions of a first build where this machine's processor counter can be read (else
//    run under callgrind).
//  - BM_PanelSubtrees: the nodes alone, the subtrees of the panels made and freed outside any
//    tree, to tell the tree's own cost from the project's and the window's.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTreeWidget>

#include "fixtures/instructions.h"
#include "shell/largeproject.h"
#include "shell/samples.h"
#include "ui/shell/projecttree.h"

namespace {

// The sizes compared, and the project files holding them beside the window's own project,
// which stays without panels.
constexpr int kSizes[] = {100, 400};

struct TreeProjects : LargeProject {
  QString empty, files[2];
  bool ok = false;
  TreeProjects() {
    if (!form->LoggedOn()) return;
    const QString folder = project().Folder();
    empty = folder + QStringLiteral("TreeEmpty.XML");
    files[0] = folder + QStringLiteral("Tree100.XML");
    files[1] = folder + QStringLiteral("Tree400.XML");
    if (!project().SaveProjectAs(empty)) return;
    int panels = 0;
    for (int size = 0; size < 2; ++size) {
      for (; panels < kSizes[size]; ++panels)
        if (!project().AddPanelAsRegion(panels, QStringLiteral("PANEL%1").arg(panels + 1),
                                        TPanelType::Tarn254))
          return;
      if (!project().SaveProjectAs(files[size])) return;
    }
    ok = true;
  }

  int shownPanels() const { return form->ProjectTree()->topLevelItem(0)->childCount(); }
};

void BM_ProjectTreePair(benchmark::State& state) {
  TreeProjects projects;
  if (!projects.ok) {
    state.SkipWithError("the projects could not be written");
    return;
  }
  TFormZorvik& form = *projects.form;
  // By size: the build into a tree without panels, and the rebuild of the same project (the
  // old nodes go first).
  Samples first[2], again[2];
  InstructionCounter counter;
  double instructions[2] = {0, 0};
  QElapsedTimer clock;
  const auto build = [&](Samples& samples, double* counted) {
    clock.start();
    counter.start();
    form.BuildProjectTree(LargeProject::kName);
    const long long steps = counter.stop();
    samples.add(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    if (counted) *counted += static_cast<double>(steps);
  };
  // Once unmeasured: the nodes' pictures are drawn when first shown.
  if (projects.project().OpenProject(projects.files[0])) form.BuildProjectTree(LargeProject::kName);
  for (auto _ : state) {
    for (int size = 0; size < 2; ++size) {
      // The tree is emptied outside the timing.
      const bool opened = projects.project().OpenProject(projects.empty);
      form.BuildProjectTree(LargeProject::kName);
      if (!opened || !projects.project().OpenProject(projects.files[size])) {
        state.SkipWithError("a project could not be opened");
        return;
      }
      build(first[size], &instructions[size]);
      build(again[size], nullptr);
      if (projects.shownPanels() != kSizes[size]) {
        state.SkipWithError("panels missing from the tree");
        return;
      }
    }
    state.SetIterationTime(first[1].ms.back() / 1e3);
  }
  first[0].report(state, "p100");
  first[1].report(state, "p400");
  again[0].report(state, "rebuild100");
  again[1].report(state, "rebuild400");
  state.counters["ratio"] = first[1].quantile(0.5) / first[0].quantile(0.5);
  state.counters["rebuild_ratio"] = again[1].quantile(0.5) / again[0].quantile(0.5);
  if (counter.available()) {
    const auto runs = static_cast<double>(first[0].ms.size());
    state.counters["p100_instructions"] = instructions[0] / runs;
    state.counters["p400_instructions"] = instructions[1] / runs;
  }
}
BENCHMARK(BM_ProjectTreePair)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_PanelSubtrees(benchmark::State& state) {
  for (auto _ : state) {
    QTreeWidgetItem root;
    for (int n = 0; n < state.range(0); ++n)
      AddVexoPanelNodes(new QTreeWidgetItem(&root), 9);
  }
}
BENCHMARK(BM_PanelSubtrees)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
