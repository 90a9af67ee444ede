// Building the project tree of a large project: the time should grow with the panels, not
// faster (400 panels under five times 100). The program's main is the start benchmark's.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "common/temphome.h"
#include "documents/project/project.h"
#include "foundation/files/savestring.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/project/propproject.h"
#include "model/properties/users/users.h"
#include "ui/shell/projecttree.h"
#include "ui/shell/zorvikform.h"

namespace {

// A logged-on main window in a data folder of its own, its project holding `panels`
// addressable panels, each added directly to the project.
class LargeProject {
 public:
  explicit LargeProject(int panels) {
    TUsers users;
    users.OpenUser(VexoFiles().UserFileName());
    users.AddUser(TAuthority::Administrator);
    users.SetUser(0, QStringLiteral("User_Name"), QStringLiteral("admin"));
    users.SetUser(0, QStringLiteral("Password"), QStringLiteral("pass"));
    users.SetUser(0, QStringLiteral("Change_Password"), QStringLiteral("No"));
    // The logon window is answered once it runs.
    QTimer::singleShot(0, [] { answerLogon(); });
    form = std::make_unique<TFormZorvik>(TChannel::Vexo_Tarn);
    const QString version = QStringLiteral("01_00_00");
    VexoFiles().CreateNewProjFolder(kName, version);
    SaveStringToFile(VexoFiles().ProjFileName(kName, version),
                     projectdoc::NewProjectDocument(kName, version).toLatin1());
    TPropProject& project = *form->PropProject();
    project.OpenProject(VexoFiles().ProjFileName(kName, version));
    project.setFolder(VexoFiles().ProjectVersionPath(kName, version));
    for (int n = 0; n < panels; ++n)
      project.AddPanelAsRegion(n, QStringLiteral("PANEL%1").arg(n + 1), TPanelType::Tarn254);
  }

  static void answerLogon() {
    QWidget* window = QApplication::activeModalWidget();
    if (!window) {
      QTimer::singleShot(10, [] { answerLogon(); });
      return;
    }
    window->findChild<QLineEdit*>(QStringLiteral("meUserID"))->setText(QStringLiteral("admin"));
    window->findChild<QLineEdit*>(QStringLiteral("mePassword"))->setText(QStringLiteral("pass"));
    window->findChild<QAbstractButton*>(QStringLiteral("BitBtnOk"))->click();
  }

  static inline const QString kName = QStringLiteral("Large");
  TempHome home;
  std::unique_ptr<TFormZorvik> form;
};

void BM_BuildProjectTree(benchmark::State& state) {
  LargeProject large(static_cast<int>(state.range(0)));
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
