// The main road through the real main window, as a user walks it: a new project, a panel
// added, the panel found in the tree and selected, its page and its objects in the inspector,
// a property edited there, and the project saved. Each piece of the road that is built later
// (connecting to the panel simulator, writing, reading back, the report) extends this test at
// the step marked for it, so that the whole road keeps working in one run.
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTreeWidget>

#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"

namespace {

// Clicks a tree node as a user does.
void clickNode(QTreeWidget& tree, QTreeWidgetItem* node) {
  tree.scrollToItem(node);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
}

TEST(MainRoad, NewProjectPanelEditAndSave) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  ASSERT_TRUE(form.LoggedOn());
  shell.show();
  QTreeWidget& tree = shell.tree();

  // 1. A new project. (Project > New of the project manager takes this step once it exists.)
  shell.newProject("Road");
  EXPECT_TRUE(tree.isVisible());
  EXPECT_EQ(shell.root()->text(0), "Road");

  // 2. A panel added to the project. (Configure > Add Panel takes this step once it exists.)
  shell.addPanel("PANEL1", TPanelType::Pelm500);

  // 3. The tree shows it, directly under the project, with its subtree.
  QTreeWidgetItem* panelNode = shell.node("PANEL1");
  ASSERT_TRUE(panelNode);
  EXPECT_EQ(panelNode->parent(), shell.root());
  EXPECT_EQ(NodeKind(panelNode), 9);
  shell.root()->setExpanded(true);

  // 4. Selecting it shows its page, and the inspector holds its panel object.
  clickNode(tree, panelNode);
  ASSERT_EQ(tree.currentItem(), panelNode);
  auto* page = form.findChild<QTabWidget*>("pcVexo");
  EXPECT_TRUE(page->isVisible());
  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  ASSERT_EQ(form.ObjectInspector()->Prop(), panel->PropPanel());
  EXPECT_EQ(panel->PropPanel()->Panel_Name(), "PANEL1");
  EXPECT_TRUE(form.Item("mnuVexoCommunication")->isVisible());
  // The dispatcher opened all four objects of the panel, each on its own file.
  for (TVexoPanel* other : {form.ActualPanel(), form.ActualMapPanel(), form.DiagnosticPanel()}) {
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetPanelName(), "PANEL1");
  }
  EXPECT_EQ(page->currentWidget()->objectName(), "tsMavroPanel");

  // 5. A property edited through the inspector: the panel's name.
  typeInInspector(*form.ObjectInspector(), "Panel_Name", "LOBBY");
  EXPECT_EQ(panelNode->text(0), "LOBBY");

  // 6. Saved: the project and the panel's file hold the change.
  const QString folder = VexoFiles().ProjectVersionPath("Road", ShellProject::kVersion);
  TPropProject reread;
  ASSERT_TRUE(reread.OpenProject(VexoFiles().ProjFileName("Road", ShellProject::kVersion)));
  EXPECT_EQ(reread.GetPanelInfo(0, 0, 0, "ItemName"), "LOBBY");
  EXPECT_EQ(reread.GetPanelInfo(0, 0, 0, "PanelType"), "Pelm500");
  EXPECT_FALSE(QFile::exists(folder + "PANEL1.XML"));

  // Later steps of the road join here: connect to the panel simulator, write the panel, read
  // it back, and preview its report.

  // The program ends; the panel shown is saved with it.
  shell.form.reset();
  std::unique_ptr<TVexoPanel> saved = CreateVexoPanel(TPanelType::Pelm500);
  ASSERT_TRUE(saved->OpenPanel(folder + "LOBBY.XML"));
  saved->Initialize();
  EXPECT_EQ(saved->PropPanel()->Panel_Name(), "LOBBY");
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

}  // namespace
