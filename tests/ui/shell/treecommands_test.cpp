// The project pane's commands on the real main window: the Configure menu and the tree's
// pop-up by node, the toolbar, the help dock under the tree, a Brell panel's restore events,
// and the hand-off of several objects to the inspector.
#include <sys/stat.h>

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

#include "documents/vexo/vexopanel.h"
#include "model/panels/conventional/convpanel.h"
#include "model/properties/conv/proppanel.h"
#include "projectfixture.h"
#include "ui/widgets/waitingform.h"

namespace {

// A file as it lies on disk: its bytes, its inode (a file replaced through a temporary has a
// new one) and its modification time to the nanosecond.
struct StoredFile {
  QByteArray bytes;
  ino_t inode = 0;
  long long modifiedNs = 0;
  friend bool operator==(const StoredFile&, const StoredFile&) = default;
};

std::map<QString, StoredFile> storedFiles(const QString& folder) {
  std::map<QString, StoredFile> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    StoredFile& file = files[QDir(folder).relativeFilePath(path)];
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) file.bytes = in.readAll();
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
      file.inode = status.st_ino;
      file.modifiedNs = status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
    }
  }
  return files;
}

// The names of the files that differ between two looks at a folder (added, removed or changed).
QStringList changedFiles(const std::map<QString, StoredFile>& before,
                         const std::map<QString, StoredFile>& after) {
  QStringList changed;
  for (const auto& [name, file] : after)
    if (!before.contains(name) || before.at(name) != file) changed << name;
  for (const auto& [name, file] : before)
    if (!after.contains(name)) changed << name;
  return changed;
}

QStringList shownItems(TFormZorvik& form, const QStringList& names) {
  QStringList shown;
  for (const QString& name : names)
    if (form.Item(name)->isVisible()) shown << name;
  return shown;
}

TEST(TreeCommands, TheConfigureMenuAndThePopUpFollowTheNode) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.newProject("Lab");
  TPropProject& project = shell.project();
  ASSERT_TRUE(project.AddRegion(0, "North"));
  ASSERT_TRUE(project.AddSite(0, 0, "Hall"));
  ASSERT_TRUE(project.NewPanel(TPanelType::Pelm64, "VEXO"));
  ASSERT_TRUE(project.AddPanel(0, 0, 0, "VEXO", TPanelType::Pelm64));
  shell.window().BuildProjectTree("Lab");
  TFormZorvik& form = shell.window();

  const QStringList configure = {"mnuAddRegion", "MnuAddSite", "mnuAddPanel", "mnuSeparator",
                                 "mnuDelete", "mnuSaveAsTemplate"};
  const QStringList popup = {"PopupAddRegion",   "PopupAddSite",          "PopupAddPanel",
                             "PopupSeparator",   "PopupDelete",           "PopUpCreateFromTemplate",
                             "PopUpSaveAsTemplate", "mnuExportSysEvents"};
  const struct {
    const char* node;  // nullptr: the panel's Contact node
    QStringList menu;
    QStringList popup;
  } cases[] = {
      {"Lab",
       {"mnuAddRegion", "MnuAddSite", "mnuAddPanel"},
       {"PopupAddRegion", "PopupAddSite", "PopupAddPanel", "PopUpCreateFromTemplate"}},
      {"North",
       {"MnuAddSite", "mnuAddPanel", "mnuSeparator", "mnuDelete"},
       {"PopupAddSite", "PopupAddPanel", "PopupSeparator", "PopupDelete",
        "PopUpCreateFromTemplate"}},
      {"Hall",
       {"mnuAddPanel", "mnuSeparator", "mnuDelete"},
       {"PopupAddPanel", "PopupSeparator", "PopupDelete", "PopUpCreateFromTemplate"}},
      {"VEXO",
       {"mnuSeparator", "mnuDelete", "mnuSaveAsTemplate"},
       {"PopupSeparator", "PopupDelete", "PopUpSaveAsTemplate", "mnuExportSysEvents"}},
      {nullptr,
       {"mnuSeparator", "mnuDelete", "mnuSaveAsTemplate"},
       {"PopupSeparator", "PopupDelete", "PopUpSaveAsTemplate", "mnuExportSysEvents"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node ? c.node : "Contact");
    QTreeWidgetItem* node = c.node ? shell.node(c.node) : FindNodeByKind(shell.node("VEXO"), 90);
    ASSERT_TRUE(node);
    shell.tree().setCurrentItem(node);
    EXPECT_EQ(shownItems(form, configure), c.menu);
    form.ShowTreePopup(node);
    EXPECT_EQ(shell.tree().currentItem(), node);
    EXPECT_EQ(shownItems(form, popup), c.popup);
    form.findChild<QMenu*>("PopupMenuAdd")->close();
  }
  // Nothing under the mouse: only the two migrate items that nothing shows are hidden.
  form.ShowTreePopup(nullptr);
  EXPECT_FALSE(form.findChild<QMenu*>("PopupMenuAdd")->isVisible());
}

TEST(TreeCommands, AnOwnerGetsNoTemplateCommandsOfTheProject) {
  ShellProject shell(TChannel::Vexo_Mavro, TAuthority::Owner);
  shell.newProject("Lab");
  shell.addPanel("VEXO", TPanelType::Pelm64);
  TFormZorvik& form = shell.window();
  form.ShowTreePopup(shell.root());
  EXPECT_FALSE(form.Item("PopUpCreateFromTemplate")->isVisible());
  form.ShowTreePopup(shell.node("VEXO"));
  EXPECT_TRUE(form.Item("PopUpSaveAsTemplate")->isVisible());
  form.findChild<QMenu*>("PopupMenuAdd")->close();
}

TEST(TreeCommands, TheToolbarExpandsAndCollapsesTheTreeOrTheBranch) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.newProject("Lab");
  shell.addPanel("ONE", TPanelType::Pelm64);
  shell.addPanel("TWO", TPanelType::Pelm64);
  TFormZorvik& form = shell.window();
  const auto press = [&form](const char* button) {
    form.findChild<QToolButton*>(button)->click();
  };
  const auto expanded = [](QTreeWidgetItem* node) {
    int count = node->isExpanded() ? 1 : 0;
    std::vector<QTreeWidgetItem*> pending{node};
    while (!pending.empty()) {
      QTreeWidgetItem* each = pending.back();
      pending.pop_back();
      for (int i = 0; i < each->childCount(); ++i) {
        count += each->child(i)->isExpanded() ? 1 : 0;
        pending.push_back(each->child(i));
      }
    }
    return count;
  };
  // The project view opened the root; the branch buttons do nothing without a selection.
  shell.tree().setCurrentItem(nullptr);
  EXPECT_EQ(expanded(shell.root()), 1);
  press("sbExpandBranch");
  EXPECT_EQ(expanded(shell.root()), 1);

  press("sbExpandAll");
  // The root, both panels and every branch of their subtrees (CMS, IP Dialers, IP Accounts,
  // Communication, Annunciators, Devices).
  EXPECT_EQ(expanded(shell.root()), 1 + 2 * 7);
  press("sbCollapseAll");
  EXPECT_EQ(expanded(shell.root()), 0);

  shell.tree().setCurrentItem(shell.node("TWO"));
  press("sbExpandBranch");
  EXPECT_EQ(expanded(shell.node("TWO")), 7);
  EXPECT_EQ(expanded(shell.node("ONE")), 0);
  press("sbCollapseBranch");
  EXPECT_EQ(expanded(shell.node("TWO")), 0);
}

TEST(TreeCommands, TheHelpWindowDocksUnderTheTreeAndFloatsBack) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lab");
  TFormObjectInspector& inspector = *form.ObjectInspector();
  auto* viewer = form.findChild<QSplitter*>("pnlProjViewer");
  auto* pane = form.findChild<QWidget*>("pnlProject");
  QWidget* help = inspector.FormWebHelp;
  ASSERT_TRUE(static_cast<bool>(inspector.OnDock));

  // Dropped right of the project pane: not docked, the tree keeps the viewer's height.
  inspector.FloatHelp();
  help->move(pane->mapToGlobal(QPoint(pane->width() + 50, 10)));
  bool docked = true;
  inspector.OnDock(help, docked);
  EXPECT_FALSE(docked);
  EXPECT_TRUE(help->isWindow());

  // Dropped over the project pane: docked under the tree, which keeps half the height.
  help->move(pane->mapToGlobal(QPoint(10, 10)));
  docked = false;
  inspector.OnDock(help, docked);
  EXPECT_TRUE(docked);
  EXPECT_FALSE(help->isWindow());
  QWidget* dock = viewer->findChild<QWidget*>("pnlDock");
  EXPECT_EQ(help->parentWidget(), dock);
  EXPECT_TRUE(viewer->findChild<QWidget*>("pnlHelp")->isVisible());
  EXPECT_EQ(viewer->findChild<QLabel*>("pnlHelpDesc")->text(), help->windowTitle());
  QCoreApplication::processEvents();
  EXPECT_LT(form.ProjectTree()->height(), viewer->height() * 2 / 3);

  // The help pane's size buttons.
  auto* pnlHelp = viewer->findChild<QWidget*>("pnlHelp");
  viewer->findChild<QToolButton*>("sbMaxRestore")->click();
  QCoreApplication::processEvents();
  EXPECT_NEAR(pnlHelp->height(), viewer->height() / 2, viewer->handleWidth() + 1);
  viewer->findChild<QToolButton*>("sbMinimize")->click();
  QCoreApplication::processEvents();
  EXPECT_LT(pnlHelp->height(), viewer->height() / 4);

  // A click on its caption floats it back.
  QTest::mouseClick(viewer->findChild<QLabel*>("pnlHelpDesc"), Qt::LeftButton);
  EXPECT_TRUE(help->isWindow());
  EXPECT_FALSE(pnlHelp->isVisible());
}

TEST(TreeCommands, ABrellPanelShowsItsRestoreEventsByItsDialer) {
  ShellProject shell(TChannel::Mavro);
  shell.newProject("Lab");
  shell.addPanel("BRELL", TPanelType::Brell302);
  TFormZorvik& form = shell.window();
  shell.tree().setCurrentItem(shell.node("BRELL"));
  auto* panel = dynamic_cast<TConvPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  QTreeWidgetItem* restore = FindNodeByKind(shell.node("BRELL"), 3434);
  ASSERT_TRUE(restore);
  EXPECT_EQ(restore->text(0), "Restore");
  panel->PropPanel()->setDialer_Model(TDialerModel::KorrDACT);
  EXPECT_TRUE(form.DisplayPanel(TPanelType::Brell302));
  EXPECT_EQ(restore->text(0), "");
  panel->PropPanel()->setDialer_Model(TDialerModel::BrellDACT);
  form.DisplayPanel(TPanelType::Brell302);
  EXPECT_EQ(restore->text(0), "Restore");
}

TEST(TreeCommands, ObjectsOfOneClassJoinTheInspectorAnotherBeepsAndClearsTheTree) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.newProject("Lab");
  shell.addPanel("ONE", TPanelType::Pelm64);
  TFormZorvik& form = shell.window();
  shell.tree().setCurrentItem(shell.node("ONE"));
  TPropBase* panelObject = form.ObjectInspector()->Prop();
  ASSERT_TRUE(panelObject);
  ASSERT_FALSE(shell.tree().selectedItems().isEmpty());

  EXPECT_FALSE(form.InspectProperty(true, nullptr, form.PropProject()));
  EXPECT_EQ(shell.messages.beeps, 1);
  EXPECT_TRUE(shell.tree().selectedItems().isEmpty());
  EXPECT_EQ(form.ObjectInspector()->Props().size(), 1u);

  EXPECT_TRUE(form.InspectProperty(false, nullptr, form.PropRegion()));
  EXPECT_EQ(form.ObjectInspector()->Prop(), form.PropRegion());
}

TEST(TreeCommands, ClosingTheProjectViewFreesThePanelAndHidesThePane) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("ONE", TPanelType::Pelm64);
  shell.tree().setCurrentItem(shell.node("ONE"));
  ASSERT_TRUE(form.Panel());
  form.CloseProjectView();
  EXPECT_EQ(form.Panel(), nullptr);
  EXPECT_FALSE(form.findChild<QWidget*>("pnlProject")->isVisible());
  EXPECT_FALSE(form.ShownPage()->isVisible());
  EXPECT_FALSE(form.Item("MnuConfigure")->isEnabled());
  EXPECT_EQ(form.ObjectInspector()->Prop(), nullptr);
  EXPECT_EQ(form.ShownPanelFamily(), TFormZorvik::TPanelFamily::None);

  // A report's wait window does not outlive the report, however it ended.
  form.ShowWaitingForm();
  ASSERT_TRUE(FormWaiting());
  form.ForgetWaitingForm();
  EXPECT_EQ(FormWaiting(), nullptr);
}

// Opening a panel leaves its files as they are on disk, unless the open filled in elements the
// configuration lacked: then only that file is written, with what was filled in.
TEST(TreeCommands, OpeningAPanelWritesOnlyWhatItFilledIn) {
  const struct {
    TChannel channel;
    TPanelType type;
    bool dropZones;  // the configuration lost its zone elements before the second open
    QStringList written;
  } cases[] = {
      {TChannel::Vexo_Tarn, TPanelType::Tarn1000, false, {}},
      // The configuration is saved with its extension, as every save of it is.
      {TChannel::Vexo_Tarn, TPanelType::Tarn1000, true, {"ONE.EXT", "ONE.XML"}},
      {TChannel::Harnel, TPanelType::Brell502, false, {}},
      {TChannel::Harnel, TPanelType::Korr1004, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString() + (c.dropZones ? " without zones" : ""));
    ShellProject shell(c.channel);
    // The first open makes the files a panel has; selecting the project closes it again.
    shell.showPanel("ONE", c.type);
    ASSERT_TRUE(shell.window().Panel());
    shell.selectRoot();
    ASSERT_EQ(shell.window().Panel(), nullptr);
    const QString configuration = VexoFiles().PanelFileName("ONE");
    int zones = 0;
    if (c.dropZones) {
      const vexodoc::TXMLVexoPanelType document = vexodoc::LoadVexoPanel(configuration);
      zones = document.Get_Zones().Count();
      ASSERT_GT(zones, 0);
      document.Get_Zones().Clear();
      document.OwnerDocument().saveToFile();
    }
    const QString folder = shell.project().Folder();
    const auto before = storedFiles(folder);
    ASSERT_TRUE(before.contains(QFileInfo(configuration).fileName()));

    shell.tree().setCurrentItem(shell.node("ONE"));
    ASSERT_TRUE(shell.window().Panel());
    EXPECT_EQ(changedFiles(before, storedFiles(folder)), c.written);
    if (c.dropZones) {
      EXPECT_EQ(vexodoc::LoadVexoPanel(configuration).Get_Zones().Count(), zones);
    }
  }
}

}  // namespace
