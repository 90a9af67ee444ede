// The Configure menu's and the tree pop-up's commands: regions, sites and panels added to the
// open project and deleted from it, and the panel templates.
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QScopeGuard>
#include <QTreeWidget>

#include "comm/conventional/communication.h"
#include "comm/session/vexosessionmanager.h"
#include "documents/xml/xmldocument.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/files/folders.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/base/panelbase.h"
#include "model/panels/upgrade/datacompatibility.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/project/propproject.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/addpaneltypes.h"
#include "ui/shell/projecttree.h"
#include "ui/shell/templateform.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"

using namespace projecttree;

namespace {

QString tr_(const char* text) { return TranslateString(QLatin1String(text)); }

// The Add Panel items of the menu and of the pop-up, tagged 3 to 11.
constexpr const char* kAddPanelItems[] = {
    "mnuAddBrell302",  "mnuAddBrell502",   "mnuAddBrell1004",   "mnuAddKorr302",
    "mnuAddKorr502",   "mnuAddKorr1004",   "mnuAddVexoSmall",   "mnuAddVexoLarge",
    "mnuAddVexoExtended", "PopupBrell302", "PopupBrell502",     "PopupBrell1004",
    "PopupKorr302",    "PopupKorr502",     "PopupKorr1004",     "PopUpVexoSmall",
    "PopUpVexoLarge",  "PopUpVexoExtended"};

// Whether the session is idle (none at all counts as idle).
bool disconnected(const TVexoSessionManager* session) {
  return !session || session->SMConnectionStatus() == TConnectionStatusType::ctDisconnected;
}

}  // namespace

void TFormZorvik::SetUpConfigureCommands() {
  for (const char* name : {"mnuAddRegion", "PopupAddRegion"})
    Handle(QLatin1String(name), [this] { mnuAddRegionClick(); });
  for (const char* name : {"MnuAddSite", "PopupAddSite"})
    Handle(QLatin1String(name), [this] { mnuAddSiteClick(); });
  for (const char* name : kAddPanelItems) {
    QAction* item = Item(QLatin1String(name));
    // The tag is read from the action's own data when it is chosen, so one handler serves all
    // these items.
    Handle(QLatin1String(name), [this, item] { mnuAddPanelClick(item->data().toInt()); });
  }
  for (const char* name : {"mnuDelete", "PopupDelete"})
    Handle(QLatin1String(name), [this] { mnuDeleteClick(); });
  for (const char* name : {"mnuSaveAsTemplate", "PopUpSaveAsTemplate"})
    Handle(QLatin1String(name), [this] { mnuSaveAsTemplateClick(); });
  for (const char* name : {"mnuCreateFromTemplate", "PopUpCreateFromTemplate"})
    Handle(QLatin1String(name), [this] { mnuCreateFromTemplateClick(); });
  Handle(QStringLiteral("mnuDeleteTemplate"), [this] { mnuDeleteTemplateClick(); });
}

// ---- Adding ----

void TFormZorvik::mnuAddRegionClick() {
  QTreeWidgetItem* node = fcTVProject->currentItem();
  if (!node) return;
  // The image tells the level: 0 the project, 1 a region, 2 a site, 3 and up a panel or a node
  // below it.
  const int category = NodeImage(node);
  if (category != 0) {
    if (category != 1) prompt().information(tr_("Cannot add region to panel"));
    return;
  }
  // Read before the new node is added, the child count is the position the region takes. The
  // project and the tree must agree on it, because later commands address regions by NodeIndex.
  const int regionNum = node->childCount();
  const QString name = QStringLiteral("Region ") + QString::number(fPropProject->GetRegionCounter());
  fPropProject->AddRegion(regionNum, name);
  auto* region = new QTreeWidgetItem(node, {name});
  SetNodeImage(region, 1);
  region->setData(0, kKindRole, QString::number(kRegionKind));
  region->setExpanded(true);
}

void TFormZorvik::mnuAddSiteClick() {
  QTreeWidgetItem* node = fcTVProject->currentItem();
  if (!node) return;
  const int category = NodeImage(node);
  if (category != 0 && category != 1) return;
  const QString name = QStringLiteral("Site ") + QString::number(fPropProject->GetSiteCounter());
  // The project keeps a site placed directly under it in a region's position, so its index counts
  // among the project's children; under a region two indexes are needed.
  if (category == 0)
    fPropProject->AddSiteAsRegion(node->childCount(), name);
  else
    fPropProject->AddSite(NodeIndex(node), node->childCount(), name);
  auto* site = new QTreeWidgetItem(node, {name});
  SetNodeImage(site, 2);
  site->setData(0, kKindRole, QString::number(kSiteKind));
  if (category == 1) node->setExpanded(true);
}

void TFormZorvik::mnuAddPanelClick(int tag) {
  if (!fcTVProject->currentItem()) return;
  // A new panel's files would go into the training folder.
  if (RefusedAsShipped(tr_("no panel can be added to it"))) return;
  // A tag that gives no panel type on the current channel ends the command before anything is
  // changed.
  const std::optional<TPanelType> type = AddPanelTypeOf(tag, fChannel);
  if (!type) return;
  fPanelType = *type;
  QString name;
  if (!AddNewPanel(fPanelType, name)) return;
  if (tag >= 9) SelectNodeByKind(9, false);
}

bool TFormZorvik::RefusedAsShipped(const QString& what) {
  if (!fPropProject->KeptAsShipped()) return false;
  prompt().information(tr_("The training project stays as shipped: ") + what);
  return true;
}

bool TFormZorvik::IsDuplicatePnl(const QString& NewPnlName) {
  if (!VexoFiles().PanelFileExist(NewPnlName)) return false;
  PostErrorMessage(tr_("Panel name must be unique"));
  return true;
}

// Adds the panel to the project first, then writes its files and last adds and selects its node,
// since selecting opens the panel from those files. aPanelName is set only on success.
bool TFormZorvik::AddNewPanel(TPanelType aPanelType, QString& aPanelName) {
  QTreeWidgetItem* container = FindContainerNode(fcTVProject->currentItem());
  if (!container) return false;
  // The place the new panel takes: after the container's last child.
  const int category = NodeImage(container);
  int regionNum = 0, siteNum = 0, panelNum = 0;
  // Gives the container's own position; the number one level below it is then replaced by its
  // child count. In region 1, site 0 with two panels, the new panel goes to 1, 0, 2.
  GetNodeItemNumbers(container, regionNum, siteNum, panelNum);
  if (category == 0)
    regionNum = container->childCount();
  else if (category == 1)
    siteNum = container->childCount();
  else
    panelNum = container->childCount();
  const QString name = QStringLiteral("PANEL") + QString::number(fPropProject->GetPanelCounter());
  // Checked before the project is touched, so a taken name adds nothing to the project, the files
  // or the tree.
  if (IsDuplicatePnl(name)) return false;
  if (category == 0)
    fPropProject->AddPanelAsRegion(regionNum, name, aPanelType);
  else if (category == 1)
    fPropProject->AddPanelAsSite(regionNum, siteNum, name, aPanelType);
  else
    fPropProject->AddPanel(regionNum, siteNum, panelNum, name, aPanelType);
  // A write failure is reported but does not end the method: the panel is already in the project,
  // so its node follows and the result is true.
  if (!fPropProject->NewPanel(aPanelType, name))
    prompt().error(tr_("Cannot write the files of panel ") + name);
  else
    CompleteNewVexoPanel(aPanelType, name);  // its first open, just below, then writes nothing
  AddPanelNode(regionNum, siteNum, panelNum, container);
  QTreeWidgetItem* node = container->child(container->childCount() - 1);
  fcTVProject->setCurrentItem(node);
  // Collapsed with every node below it.
  std::vector<QTreeWidgetItem*> pending{node};
  while (!pending.empty()) {
    QTreeWidgetItem* item = pending.back();
    pending.pop_back();
    item->setExpanded(false);
    for (int i = 0; i < item->childCount(); ++i) pending.push_back(item->child(i));
  }
  aPanelName = name;
  return true;
}

// ---- Deleting ----

namespace {

// Whether a panel node captioned `name` is in the subtree of `node`.
bool holdsPanelNode(const QTreeWidgetItem* node, const QString& name) {
  // Looks only below `node`; a caller whose node may itself be the panel must test that node as
  // well, as deleteNode does.
  for (int i = 0; i < node->childCount(); ++i) {
    const QTreeWidgetItem* child = node->child(i);
    if ((IsPanelKind(NodeKind(child)) && child->text(0) == name) || holdsPanelNode(child, name))
      return true;
  }
  return false;
}

}  // namespace

void TFormZorvik::mnuDeleteClick() {
  // The deletion can end at many points; the menus are refreshed here after each of them, with the
  // tree's change handler back in the state it had.
  DeleteSelectedNode();
  UpdateReportMenus();
  UpdateConfigureMenu(fcTVProject->currentItem());
}

void TFormZorvik::DeleteSelectedNode() {
  // The guard restores the handler to the state found here on every return. While it is off,
  // removing nodes cannot set off the work of a selection change halfway through.
  const bool attached = static_cast<bool>(fTreeChange);
  attachTreeChange(false);
  const auto reattach = qScopeGuard([this, attached] { attachTreeChange(attached); });
  QTreeWidgetItem* node = fcTVProject->currentItem();
  if (!node) return;
  const TAuthority user = CurrentAuthority();
  if (user != TAuthority::Administrator && user != TAuthority::Owner) {
    prompt().information(tr_("Insufficient privilege to delete node"));
    return;
  }
  const int category = NodeImage(node);
  if (category == 0) return;
  // Deleting removes panel files.
  if (RefusedAsShipped(tr_("nothing of it can be deleted"))) return;
  // The panel under a conventional operation, and the region or site holding it, stay while
  // the operation runs: it would go on with panel objects that are gone. Anything else goes.
  if (fCommunication && fCommunication->OperationRunning()) {
    const QString busy = fPanelBeforeCommand.panelName;
    // The selected node may lie below a panel, so the comparison is made with the panel's own
    // caption.
    if (category >= 3) {
      QTreeWidgetItem* panel = FindPanelNode(node);
      if (panel && panel->text(0) == busy) {
        prompt().information(tr_("Cannot delete panel \"%1\" while connected").arg(busy));
        return;
      }
    } else if (holdsPanelNode(node, busy)) {
      // Both names are passed to one arg() call, so a "%2" inside the region's name is not taken
      // for a place to fill in.
      prompt().information(tr_(category == 1 ? "Cannot delete region \"%1\" while its panel "
                                               "\"%2\" is connected"
                                             : "Cannot delete site \"%1\" while its panel "
                                               "\"%2\" is connected")
                               .arg(node->text(0), busy));
      return;
    }
  }
  if (category == 1) {
    if (!prompt().confirm(tr_("Are you sure to delete the region?"))) return;
    // The index comes from the node's place in the tree, so the project's entry has to go before
    // the node does.
    fPropProject->DeleteRegion(NodeIndex(node));
    deleteNode(node);
    ShowSelectedNode();
    return;
  }
  if (category == 2) {
    if (prompt().confirm(tr_("Are you sure to delete the site?"))) {
      QTreeWidgetItem* parent = node->parent();
      // A site directly under the project was added with AddSiteAsRegion, so it is deleted as a
      // region.
      if (NodeImage(parent) == 0)
        fPropProject->DeleteRegion(NodeIndex(node));
      else
        fPropProject->DeleteSite(NodeIndex(parent), NodeIndex(node));
      deleteNode(node);
    }
    ShowSelectedNode();
    return;
  }
  // Regions and sites have returned above. For a panel, an addressable session that is not idle
  // blocks the deletion, whichever panel is selected.
  if (!disconnected(fSessionManager.get())) {
    prompt().information(tr_("Cannot delete panel while connected"));
    return;
  }
  if (!prompt().confirm(tr_("Are you sure to delete the panel?"))) return;
  HidePanelPages();
  QTreeWidgetItem* panel = FindPanelNode(node);
  if (!panel) return;
  QTreeWidgetItem* parent = panel->parent();
  // The parent decides how the project stores the panel: under the project it takes a region's
  // position, under a region a site's, and under a site its own, matching the three ways
  // AddNewPanel adds it.
  switch (NodeImage(parent)) {
    case 0:
      fPropProject->DeleteRegion(NodeIndex(panel));
      break;
    case 1:
      fPropProject->DeleteSite(NodeIndex(parent), NodeIndex(panel));
      break;
    default: {
      int region = 0, site = 0, number = 0;
      GetNodeItemNumbers(panel, region, site, number);
      fPropProject->DeletePanel(region, site, NodeIndex(panel));
      break;
    }
  }
  deleteNode(panel);
  fcTVProject->setCurrentItem(fcTVProject->topLevelItem(0));
}

void TFormZorvik::deleteNode(QTreeWidgetItem* node) {
  // The inspector may show properties of the objects that are about to go, so it is emptied before
  // anything is freed.
  fObjectInspector->setProp(nullptr);
  if (fObjectInspectorDock) fObjectInspectorDock->hide();
  // Nothing may point into the subtree once it is gone.
  for (QTreeWidgetItem* at = fSelectedNode; at; at = at->parent())
    if (at == node) fSelectedNode = nullptr;
  // Climbing from the remembered node to the root finds out whether the deleted node is that node
  // or one of its ancestors.
  for (QTreeWidgetItem* at = fPanelNode; at; at = at->parent())
    if (at == node) fPanelNode = nullptr;
  // Worked out while the node still exists, as its kind, caption and children are read. With no
  // panel open the answer is true and FreePanels runs as well.
  const QString open = fPanel ? fPanel->GetPanelName() : QString();
  const bool openPanelGoes = !fPanel || (IsPanelKind(NodeKind(node)) && node->text(0) == open) ||
                             holdsPanelNode(node, open);
  // Deleting a QTreeWidgetItem also deletes its children and takes it out of the tree.
  delete node;
  // The objects go, unsaved: a later save must not write a deleted panel's files back. A
  // panel kept open elsewhere in the tree (a conventional operation serves it) stays.
  if (openPanelGoes) FreePanels();
}

// ---- Templates ----

void TFormZorvik::mnuSaveAsTemplateClick() {
  QTreeWidgetItem* node = fcTVProject->currentItem();
  if (!node) return;
  const int category = NodeImage(node);
  if (category >= 0 && category <= 2) return;
  TFormPanel dialog(this);
  dialog.setOperation(TFormPanel::poSave);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString name = dialog.EditPanelName->text().trimmed();
  const QString file = VexoFiles().TemplateFileName(name, false);
  if (QFile::exists(file)) {
    if (!prompt().confirm(tr_("Overwrite existing template ") + name + u'?')) return;
    QFile::remove(file);
  }
  SavePanelAsTemplate(name);
}

void TFormZorvik::SavePanelAsTemplate(const QString& aName) {
  if (!fPanel) return;
  // The template is copied from the files on disk, so changes still held in memory are written out
  // first.
  SavePanels(false);
  // Failures are collected, so that a failed first copy does not prevent the second and one
  // message reports both.
  QStringList failures;
  const QString panelFile = VexoFiles().PanelFileName(fPanelName);
  if (const QString reason = CopyFileReplacing(panelFile, VexoFiles().TemplateFileName(aName, false));
      !reason.isEmpty())
    failures << panelFile + QStringLiteral(": ") + reason;
  // Only an addressable panel has an extension document.
  const QString extension = VexoFiles().PanelExtensionFileName(fPanelName);
  if (QFile::exists(extension))
    if (const QString reason = CopyFileReplacing(extension, VexoFiles().TemplateFileName(aName, true));
        !reason.isEmpty())
      failures << extension + QStringLiteral(": ") + reason;
  if (!failures.isEmpty())
    prompt().error(tr_("Cannot save the template ") + aName + QStringLiteral(":\n") +
                   failures.join(u'\n'));
}

TPanelType TFormZorvik::TemplatePanelType(const QString& aTemplateName) {
  // The type stands in the Model attribute of the root element; a missing attribute reads as empty
  // text, and exceptions are left to the caller, which shows them.
  const auto document = XmlDocument::load(VexoFiles().TemplateFileName(aTemplateName, false));
  return StrToPanelType(
      QString::fromUtf8(document->dom().document_element().attribute("Model").value()));
}

void TFormZorvik::mnuCreateFromTemplateClick() {
  if (!fcTVProject->currentItem()) return;
  if (RefusedAsShipped(tr_("no panel can be added to it"))) return;
  TFormPanel dialog(this);
  dialog.setOperation(TFormPanel::poCreate);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString name = dialog.SelectedTemplate();
  if (name.isEmpty()) return;
  try {
    // The type is needed to add the panel, and reading it first means that a template that cannot
    // be read stops the command with no panel added.
    fPanelType = TemplatePanelType(name);
  } catch (const std::exception& error) {
    prompt().error(ExceptionText(error));
    return;
  }
  QString newName;
  // The panel is first made as an ordinary new one, which gives it its name, its place and its
  // files; the template's documents then overwrite some of these.
  if (!AddNewPanel(fPanelType, newName)) return;
  const QString source = VexoFiles().TemplateFileName(name, false);
  if (const QString reason = CopyFileReplacing(source, VexoFiles().PanelFileName(newName));
      !reason.isEmpty()) {
    // The new panel stays, with the settings of a new panel of its type.
    prompt().error(tr_("Cannot copy the template ") + source + QStringLiteral(": ") + reason);
    return;
  }
  if (!fPanel) return;
  QStringList failures;
  const auto copy = [&failures](const QString& from, const QString& to) {
    if (const QString reason = CopyFileReplacing(from, to); !reason.isEmpty())
      failures << to + QStringLiteral(": ") + reason;
  };
  // The template is a configuration: what a panel reported, mapped or diagnosed belongs to
  // that panel. The new panel keeps the empty read, map and diagnostic copies of a new panel
  // of its type, as no panel of its own has been read yet.
  const QString extension = VexoFiles().TemplateFileName(name, true);
  if (QFile::exists(extension)) copy(extension, VexoFiles().PanelExtensionFileName(newName));
  if (!failures.isEmpty())
    prompt().error(tr_("Cannot copy the template ") + name + QStringLiteral(":\n") +
                   failures.join(u'\n'));
  // Must be asked before FreePanels, after which the panel object can no longer tell.
  const bool vexo = dynamic_cast<TVexoPanel*>(fPanel.get()) != nullptr;
  // The panel shown opens anew from the template's copies, under its own new name: none of
  // its objects may be saved over those copies first.
  FreePanels();
  try {
    // Brings the copied data up to date before ShowSelectedNode opens it; a failure is shown and
    // the panel is opened all the same.
    if (vexo) UpgradePanelDataVersion(fPropProject->Folder(), newName);
  } catch (const std::exception& error) {
    prompt().error(ExceptionText(error));
  }
  ShowSelectedNode();
  if (fPanel) {
    // The copied document may carry the name of the panel the template was saved from, so the new
    // name is set in the model and then saved to the files.
    fPanel->SetPanelName(newName);
    SavePanels(false);
  }
}

void TFormZorvik::mnuDeleteTemplateClick() {
  TFormPanel dialog(this);
  dialog.setOperation(TFormPanel::poDelete);
  // Nothing follows the dialog here, whichever way it is closed: panels made from a template have
  // their own copies of its files.
  dialog.exec();
}
