// The project tree of the main window: building it from the open project, the nodes' places
// in the project, finding and selecting nodes by kind, the Configure menu and the pop-up by
// node, the tree's events, the project pane with its toolbar and the help dock below the tree.
#include <QAction>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/quenbyerror.h"
#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/project/propproject.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/projectitem.h"
#include "ui/shell/projecttree.h"
#include "ui/widgets/rights.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/lazystandardicon.h"
#include "ui/widgets/waitingform.h"

using namespace projecttree;

namespace {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& hint,
                        QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(hint);
  button->setIcon(LazyStandardIcon(parent, icon));
  button->setAutoRaise(true);
  return button;
}

// A caption bar that reports clicks and mouse releases on itself.
class CaptionBar : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> onClick;
  std::function<void()> onMouseUp;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && onClick) onClick();
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (onMouseUp) onMouseUp();
  }
};

}  // namespace

void TFormZorvik::buildProjectPane(QWidget* pnlProject) {
  // The pane keeps its width whether a page is shown beside it or not, so that a node does not
  // move away under the mouse when selecting it brings a page.
  pnlProject->setMinimumWidth(200);
  pnlProject->setMaximumWidth(320);
  // Its width is the one it has beside a page: left growing, it took the room a page leaves
  // (the tree inside grows), and every page shown or hidden laid out and painted it anew.
  pnlProject->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  auto* paneLayout = new QVBoxLayout(pnlProject);
  paneLayout->setContentsMargins(0, 0, 0, 0);
  paneLayout->setSpacing(0);

  // The caption bar with the toolbar that expands and collapses the tree.
  auto* pnlProjectDesc = new QFrame(pnlProject);
  pnlProjectDesc->setObjectName(QStringLiteral("pnlProjectDesc"));
  auto* descLayout = new QHBoxLayout(pnlProjectDesc);
  descLayout->setContentsMargins(2, 0, 0, 0);
  descLayout->addWidget(new QLabel(QStringLiteral(" Project"), pnlProjectDesc), 1);
  struct ToolRow {
    const char* name;
    const char* hint;
    QStyle::StandardPixmap icon;
    bool expand;
    bool branchOnly;
  };
  const ToolRow tools[] = {
      {"sbExpandAll", "Expand All", QStyle::SP_ArrowDown, true, false},
      {"sbCollapseAll", "Collapse All", QStyle::SP_ArrowUp, false, false},
      {"sbExpandBranch", "Expand Branch", QStyle::SP_ArrowRight, true, true},
      {"sbCollapseBranch", "Collapse Branch", QStyle::SP_ArrowLeft, false, true},
  };
  for (const ToolRow& tool : tools) {
    QToolButton* button =
        toolButton(pnlProjectDesc, tool.name, QLatin1String(tool.hint), tool.icon);
    Handle(button->objectName(), [this, tool] { expandTree(tool.expand, tool.branchOnly); });
    descLayout->addWidget(button);
  }
  paneLayout->addWidget(pnlProjectDesc);

  // The viewer: the tree above the help dock.
  pnlProjViewer = new QSplitter(Qt::Vertical, pnlProject);
  pnlProjViewer->setObjectName(QStringLiteral("pnlProjViewer"));
  pnlProjViewer->setChildrenCollapsible(false);
  fcTVProject = new QTreeWidget(pnlProjViewer);
  fcTVProject->setObjectName(QStringLiteral("fcTVProject"));
  fcTVProject->header()->hide();
  fcTVProject->setRootIsDecorated(true);
  fcTVProject->setExpandsOnDoubleClick(true);
  fcTVProject->setSelectionMode(QAbstractItemView::SingleSelection);
  fcTVProject->setContextMenuPolicy(Qt::CustomContextMenu);
  // The root exists from the start: the project node.
  auto* root = new QTreeWidgetItem(fcTVProject, {QStringLiteral("Project")});
  root->setData(0, kKindRole, QString::number(kProjectKind));
  SetNodeImage(root, 0);

  pnlHelp = new QFrame(pnlProjViewer);
  pnlHelp->setObjectName(QStringLiteral("pnlHelp"));
  auto* helpLayout = new QVBoxLayout(pnlHelp);
  helpLayout->setContentsMargins(0, 0, 0, 0);
  helpLayout->setSpacing(0);
  auto* descBar = new QFrame(pnlHelp);
  descBar->setObjectName(QStringLiteral("pnlHelpBar"));
  auto* barLayout = new QHBoxLayout(descBar);
  barLayout->setContentsMargins(2, 0, 0, 0);
  auto* caption = new CaptionBar(descBar);
  caption->setObjectName(QStringLiteral("pnlHelpDesc"));
  caption->onClick = [this] { pnlHelpDescClick(); };
  caption->onMouseUp = [this] { pnlHelpDescMouseUp(); };
  pnlHelpDesc = caption;
  barLayout->addWidget(caption, 1);
  QToolButton* minimize =
      toolButton(descBar, "sbMinimize", QStringLiteral("Minimize"), QStyle::SP_TitleBarMinButton);
  QToolButton* maximize = toolButton(descBar, "sbMaxRestore", QStringLiteral("Maximize"),
                                     QStyle::SP_TitleBarMaxButton);
  barLayout->addWidget(minimize);
  barLayout->addWidget(maximize);
  helpLayout->addWidget(descBar);
  pnlDock = new QFrame(pnlHelp);
  pnlDock->setObjectName(QStringLiteral("pnlDock"));
  auto* dockLayout = new QVBoxLayout(pnlDock);
  dockLayout->setContentsMargins(0, 0, 0, 0);
  helpLayout->addWidget(pnlDock, 1);
  pnlHelp->hide();
  // The help pane's size buttons work only while it is shown.
  Handle(minimize->objectName(), [this, descBar] {
    if (pnlHelp->isVisible()) setTreeHeight(pnlProjViewer->height() - descBar->height());
  });
  Handle(maximize->objectName(), [this] {
    if (pnlHelp->isVisible()) setTreeHeight(pnlProjViewer->height() - pnlProjViewer->height() / 2);
  });
  paneLayout->addWidget(pnlProjViewer, 1);

  connect(fcTVProject, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* node) { fcTVProjectClick(node); });
  connect(fcTVProject, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* node) { fcTVProjectExpandingCollapsing(node); });
  connect(fcTVProject, &QTreeWidget::itemCollapsed, this,
          [this](QTreeWidgetItem* node) { fcTVProjectExpandingCollapsing(node); });
  connect(fcTVProject, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowTreePopup(fcTVProject->itemAt(at)); });
  attachTreeChange(true);
}

void TFormZorvik::attachTreeChange(bool attach) {
  if (attach && !fTreeChange) {
    fTreeChange = connect(fcTVProject, &QTreeWidget::currentItemChanged, this,
                          [this] { fcTVProjectChange(); });
  } else if (!attach && fTreeChange) {
    disconnect(fTreeChange);
    fTreeChange = {};
  }
}

// ---- Building ----

void TFormZorvik::clearProjectTree() {
  QTreeWidgetItem* root = fcTVProject->topLevelItem(0);
  // The nodes go: nothing may point at them any more.
  fSelectedNode = nullptr;
  fPanelNode = nullptr;
  // The selection leaves them first, so that the view does not hand it from one going node to
  // the next. Each then goes with its subtree: taking them all out of the tree first would
  // walk every node of a large project twice more before freeing it.
  if (QTreeWidgetItem* current = fcTVProject->currentItem(); current && current != root)
    fcTVProject->setCurrentItem(root);
  while (root->childCount() > 0) delete root->child(0);
  // Only those nodes pointed at the panels' data objects.
  if (fGarbageCollector) fGarbageCollector->clear();
}

void TFormZorvik::BuildProjectTree(const QString& aProjectName) {
  SavePanels(true);
  const bool attached = static_cast<bool>(fTreeChange);
  attachTreeChange(false);
  fcTVProject->setUpdatesEnabled(false);
  clearProjectTree();
  QTreeWidgetItem* root = fcTVProject->topLevelItem(0);
  root->setText(0, aProjectName);
  SetNodeImage(root, 0);
  {
    // Each top-level node is made whole outside the tree, and all go in together at the end:
    // the tree and its view hear of one insertion. The panels' nodes are copies, each made in
    // one step, of one made per kind.
    SharedPanelSubtrees shared;
    NodesAddedTogether together(root);
    for (int region = 0; region < fPropProject->NumRegion(); ++region)
      AddRegionNode(region, root);
  }
  fcTVProject->setCurrentItem(root);
  UpdateConfigureMenu(fcTVProject->currentItem());
  fcTVProject->setUpdatesEnabled(true);
  attachTreeChange(attached);
  AskHeapForFirstOpen();
}

void TFormZorvik::AddRegionNode(int RegionNum, QTreeWidgetItem* ParentNode) {
  const QString name = fPropProject->GetRegionInfo(RegionNum, QStringLiteral("ItemName"));
  const int sites = fPropProject->NumSite(RegionNum);
  if (!name.isEmpty()) {
    auto node = std::make_unique<QTreeWidgetItem>(QStringList{name});
    SetNodeImage(node.get(), 1);
    node->setData(0, kKindRole, QString::number(kRegionKind));
    for (int site = 0; site < sites; ++site) AddSiteNode(RegionNum, site, node.get());
    AddWholeNode(ParentNode, node.release());
  } else if (sites == 1) {
    if (!fPropProject->GetSiteInfo(RegionNum, 0, QStringLiteral("ItemName")).isEmpty())
      AddSiteNode(RegionNum, 0, ParentNode);
    else
      AddPanelNode(RegionNum, 0, 0, ParentNode);
  } else {
    // A skipped level stands for exactly one item; anything else cannot be shown.
    qWarning("Region %d has no name and %d sites: none of them is shown", RegionNum, sites);
  }
}

void TFormZorvik::AddSiteNode(int RegionNum, int SiteNum, QTreeWidgetItem* ParentNode) {
  const QString name = fPropProject->GetSiteInfo(RegionNum, SiteNum, QStringLiteral("ItemName"));
  const int panels = fPropProject->NumPanel(RegionNum, SiteNum);
  if (!name.isEmpty()) {
    auto node = std::make_unique<QTreeWidgetItem>(QStringList{name});
    SetNodeImage(node.get(), 2);
    node->setData(0, kKindRole, QString::number(kSiteKind));
    for (int panel = 0; panel < panels; ++panel)
      AddPanelNode(RegionNum, SiteNum, panel, node.get());
    AddWholeNode(ParentNode, node.release());
  } else {
    if (panels > 1)
      qWarning("Site %d of region %d has no name and %d panels: only the first is shown", SiteNum,
               RegionNum, panels);
    AddPanelNode(RegionNum, SiteNum, 0, ParentNode);
  }
}

void TFormZorvik::AddPanelNode(int RegionNum, int SiteNum, int PanelNum,
                               QTreeWidgetItem* ParentNode) {
  const QString name =
      fPropProject->GetPanelInfo(RegionNum, SiteNum, PanelNum, QStringLiteral("ItemName"));
  const QString type =
      fPropProject->GetPanelInfo(RegionNum, SiteNum, PanelNum, QStringLiteral("PanelType"));
  auto item = std::make_unique<TPanelItem>(RegionNum, SiteNum, PanelNum);
  fPanelType = StrToPanelType(type);
  // The code and subtree of the panel's kind (AddVexoPanelNodes, AddConvPanelNodes).
  std::unique_ptr<QTreeWidgetItem> node = NewPanelNode(fPanelType);
  node->setText(0, name);
  node->setData(0, kPanelItemRole, QVariant::fromValue(static_cast<QObject*>(item.get())));
  if (fGarbageCollector) fGarbageCollector->push_back(std::move(item));
  SetNodeImage(node.get(), PanelImageIndex(fPanelType));
  AddWholeNode(ParentNode, node.release());
}

void TFormZorvik::AddConvPanelNodes(QTreeWidgetItem* Node, int Kind) {
  ::AddConvPanelNodes(Node, Kind, fPanelType);
}

void TFormZorvik::AddVexoPanelNodes(QTreeWidgetItem* Node, int Kind) {
  ::AddVexoPanelNodes(Node, Kind);
}

// ---- Places in the project ----

void TFormZorvik::GetNodeItemNumbers(QTreeWidgetItem* Node, int& RegionNum, int& SiteNum,
                                     int& PanelNum) {
  if (!Node) return;
  RegionNum = SiteNum = PanelNum = 0;
  const int category = NodeImage(Node);
  if (category == 1) {
    RegionNum = NodeIndex(Node);
  } else if (category == 2) {
    QTreeWidgetItem* parent = Node->parent();
    if (NodeImage(parent) == 0) {
      RegionNum = NodeIndex(Node);
    } else {
      RegionNum = NodeIndex(parent);
      SiteNum = NodeIndex(Node);
    }
  } else if (category != 0) {
    QTreeWidgetItem* panel = FindPanelNode(Node);
    if (!panel) return;
    QTreeWidgetItem* parent = panel->parent();
    switch (NodeImage(parent)) {
      case 0:
        RegionNum = NodeIndex(panel);
        break;
      case 1:
        RegionNum = NodeIndex(parent);
        SiteNum = NodeIndex(panel);
        break;
      default:
        if (NodeImage(parent->parent()) == 0) {
          RegionNum = NodeIndex(parent);
        } else {
          RegionNum = NodeIndex(parent->parent());
          SiteNum = NodeIndex(parent);
        }
        PanelNum = NodeIndex(panel);
        break;
    }
  }
}

void TFormZorvik::RefreshPanelNodeCaptions() {
  // Depth first from the root's children; the selection stays where it is.
  std::vector<QTreeWidgetItem*> pending;
  QTreeWidgetItem* root = fcTVProject->topLevelItem(0);
  for (int i = root->childCount() - 1; i >= 0; --i) pending.push_back(root->child(i));
  while (!pending.empty()) {
    QTreeWidgetItem* node = pending.back();
    pending.pop_back();
    if (NodeImage(node) > 2) {
      int region = 0, site = 0, panel = 0;
      GetNodeItemNumbers(node, region, site, panel);
      node->setText(0, fPropProject->GetPanelInfo(region, site, panel, QStringLiteral("ItemName")));
    }
    for (int i = node->childCount() - 1; i >= 0; --i) pending.push_back(node->child(i));
  }
}

// ---- Selecting ----

void TFormZorvik::SelectNodeByKind(int aKind, bool aMultiSelect) {
  QTreeWidgetItem* panel = FindPanelNode(fcTVProject->currentItem());
  if (!panel) return;
  QTreeWidgetItem* previous = nullptr;
  if (aMultiSelect)
    previous = fcTVProject->currentItem();
  else
    fcTVProject->clearSelection();
  QTreeWidgetItem* node = FindNodeByKind(panel, aKind);
  if (!node) return;
  const auto level = [](const QTreeWidgetItem* item) {
    int depth = 0;
    for (; item->parent(); item = item->parent()) ++depth;
    return depth;
  };
  const bool together = previous && previous != node && level(previous) == level(node);
  if (!together) fcTVProject->clearSelection();
  // The change event shows the node; when it is the current one already, it is shown here.
  const bool changes = fcTVProject->currentItem() != node;
  fNodeJoinsSelection = together;
  fcTVProject->selectionModel()->setCurrentIndex(
      fcTVProject->indexFromItem(node),
      together ? QItemSelectionModel::Select | QItemSelectionModel::Current
               : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
  if (together) previous->setSelected(true);
  if (!changes || !fTreeChange) ShowSelectedNode();
  fNodeJoinsSelection = false;
}

void TFormZorvik::OnHelpGoTo(int code) {
  // A help link names a node of the panel shown; without a panel page it selects nothing.
  if (pcPanel && pcPanel->isVisible()) SelectNodeByKind(code, false);
}

// ---- Menus by node ----

void TFormZorvik::UpdateConfigureMenu(QTreeWidgetItem* Node) {
  if (!Node) {
    setItemVisible("mnuCreateFromTemplate", false);
    setItemVisible("mnuSaveAsTemplate", false);
    return;
  }
  const int category = NodeImage(Node);
  const bool project = category == 0, region = category == 1, site = category == 2;
  const bool container = project || region || site;
  const auto show = [this](const char* name, bool visible) {
    setItemVisible(name, visible);
    if (visible) setItemEnabled(name, true);
  };
  show("mnuAddRegion", project);
  show("MnuAddSite", project || region);
  show("mnuAddPanel", container);
  setItemVisible("mnuSeparator", !project);
  setItemVisible("mnuDelete", !project);
  if (container)
    setItemEnabled("mnuCreateFromTemplate", CurrentAuthority() == TAuthority::Administrator);
  else
    setItemVisible("mnuCreateFromTemplate", false);
  setItemVisible("mnuSaveAsTemplate", !container);
}

void TFormZorvik::ShowTreePopup(QTreeWidgetItem* node) {
  setItemVisible("PopUpChangePanelToBrell254", false);
  setItemVisible("PopUpChangePanelToBrell127", false);
  if (!node) return;
  fcTVProject->setCurrentItem(node);
  const int category = NodeImage(node);
  const bool project = category == 0, region = category == 1, site = category == 2;
  const bool container = project || region || site;
  const TAuthority user = CurrentAuthority();
  setItemVisible("PopupAddRegion", project);
  setItemVisible("PopupAddSite", project || region);
  setItemVisible("PopupAddPanel", container);
  setItemVisible("PopupSeparator", !project);
  setItemVisible("PopupDelete", !project);
  setItemVisible("PopUpCreateFromTemplate", container && user == TAuthority::Administrator);
  setItemVisible("PopUpSaveAsTemplate", !container && (user == TAuthority::Administrator ||
                                                       user == TAuthority::Owner));
  const bool vexo = dynamic_cast<TVexoPanel*>(fPanel.get()) != nullptr;
  setItemVisible("mnuExportSysEvents", !container && vexo);
  if (!container && fPanel) {
    if (dynamic_cast<TConvPanel*>(fPanel.get()))
      HelpTopicFolder = QStringLiteral("Brell_CONV/");
    else if (dynamic_cast<TKorrPanel*>(fPanel.get()))
      HelpTopicFolder = QStringLiteral("Brell_PLUS/");
    setItemVisible("mnuReportREL", ReleasingReportOffered());
  }
  const QRect text = fcTVProject->visualItemRect(node);
  PopupMenuAdd->popup(fcTVProject->viewport()->mapToGlobal(text.bottomLeft()));
}

// ---- Tree events ----

void TFormZorvik::fcTVProjectClick(QTreeWidgetItem* node) {
  if (node && node == fcTVProject->currentItem() && !FormWaiting() && node->childCount() == 0)
    ShowSelectedNode();
}

void TFormZorvik::fcTVProjectChange() {
  if (FormWaiting()) return;
  ShowSelectedNode();
  UpdateReportMenus();
  BindPanelStatus();
}

void TFormZorvik::fcTVProjectExpandingCollapsing(QTreeWidgetItem* node) {
  QTreeWidgetItem* selected = fcTVProject->currentItem();
  if (!selected || selected == node) return;
  try {
    const int kind = NodeKind(selected);
    if (kind == 991 || kind == 992) fcTVProject->setCurrentItem(node);
  } catch (const std::exception& error) {
    prompt().error(ExceptionText(error));
  }
}

void TFormZorvik::expandTree(bool expand, bool branchOnly) {
  QTreeWidgetItem* start = branchOnly ? fcTVProject->currentItem() : nullptr;
  if (branchOnly && !start) return;
  fcTVProject->setUpdatesEnabled(false);
  std::vector<QTreeWidgetItem*> pending;
  if (start) {
    pending.push_back(start);
  } else {
    for (int i = 0; i < fcTVProject->topLevelItemCount(); ++i)
      pending.push_back(fcTVProject->topLevelItem(i));
  }
  while (!pending.empty()) {
    QTreeWidgetItem* node = pending.back();
    pending.pop_back();
    if (node->childCount() == 0) continue;
    node->setExpanded(expand);
    for (int i = 0; i < node->childCount(); ++i) pending.push_back(node->child(i));
  }
  fcTVProject->setUpdatesEnabled(true);
}

// ---- The project pane ----

void TFormZorvik::ShowProjectView() {
  if (fObjectInspectorDock) fObjectInspectorDock->hide();
  HidePanelPages();
  findChild<QWidget*>(QStringLiteral("pnlProject"))->show();
  if (QTreeWidgetItem* selected = fcTVProject->currentItem()) selected->setExpanded(true);
  fObjectInspector->OnDock = [this](QWidget* control, bool& docked) {
    DockInspector(control, docked);
  };
  setTreeHeight(pnlProjViewer->height());
  ShowHelp(QStringLiteral("Project"));
  fProjectOpen = true;
  // The build left the root current without showing it: it is shown now, the inspector with it.
  QTreeWidgetItem* root = fcTVProject->topLevelItem(0);
  if (fcTVProject->currentItem() == root)
    fcTVProjectChange();
  else
    fcTVProject->setCurrentItem(root);
  UpdateProjectItems();
}

void TFormZorvik::CloseProjectView() {
  findChild<QWidget*>(QStringLiteral("pnlProject"))->hide();
  HidePanelPages();
  FreePanels();
  // With no panel shown, the Communication menus go: nothing is left for them to reach.
  UpdateMenusForUserAndPanel();
  setItemEnabled("MnuConfigure", false);
  fProjectOpen = false;
  UpdateProjectItems();
  StopModemLight();
  if (imgModem) imgModem->hide();
  fObjectInspector->setProp(nullptr);
  if (fObjectInspectorDock) fObjectInspectorDock->hide();
  // The narrator and the macro recorder close with the training mode.
  closeTrainingWindows();
}

void TFormZorvik::HidePanelPages() {
  for (QTabWidget* page : builtFrontPages()) page->hide();
}

// ---- The help dock ----

void TFormZorvik::setTreeHeight(int height) {
  const int total = pnlProjViewer->height();
  pnlProjViewer->setSizes({height, std::max(0, total - height)});
}

void TFormZorvik::DockInspector(QWidget* Control, bool& Docked) {
  if (pnlDock->layout()->count() > 0) return;
  pnlHelpDesc->clear();
  const int splitterLeft = pnlProjViewer->mapToGlobal(QPoint(pnlProjViewer->width(), 0)).x();
  if (Control->frameGeometry().left() >= splitterLeft) {
    Docked = false;
    setTreeHeight(pnlProjViewer->height());
    return;
  }
  if (Docked) return;
  pnlHelp->show();
  pnlDock->show();
  pnlHelpDesc->show();
  fDockRect = Control->frameGeometry();
  fDockedHelp = Control;
  Control->setParent(pnlDock, Qt::Widget);
  pnlDock->layout()->addWidget(Control);
  Control->show();
  setTreeHeight(pnlProjViewer->height() / 2 - pnlHelpDesc->height() -
                findChild<QWidget*>(QStringLiteral("pnlProjectDesc"))->height());
  pnlHelpDesc->setText(Control->windowTitle());
  Docked = true;
}

void TFormZorvik::floatDockedHelp(bool fromClick) {
  if (!fDockedHelp) return;
  QWidget* control = fDockedHelp;
  fDockedHelp = nullptr;
  pnlDock->layout()->removeWidget(control);
  control->setParent(fObjectInspector, Qt::Tool | Qt::WindowStaysOnTopHint);
  QRect place = fDockRect;
  // A click puts the window at half the viewer's height and gives the tree all of it.
  if (fromClick) place.moveTop(pnlProjViewer->height() / 2);
  control->setGeometry(place);
  control->show();
  if (fromClick) setTreeHeight(pnlProjViewer->height());
  pnlHelp->hide();
}

void TFormZorvik::pnlHelpDescClick() { floatDockedHelp(true); }

void TFormZorvik::pnlHelpDescMouseUp() { floatDockedHelp(false); }
