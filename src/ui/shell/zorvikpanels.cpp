// Showing a panel: its front page, its panel object opened when another (or none) was open,
// the hand-off of objects to the inspector, the node dispatcher for the project's own levels
// and the panel node, and renaming a panel or the project from the inspector.
#include <QAction>
#include <QDockWidget>
#include <QDir>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "comm/session/vexosessionmanager.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/createconvpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/project/projectversions.h"
#include "model/properties/project/propproject.h"
#include "model/properties/users/users.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/projecttree.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/waitingform.h"

using namespace projecttree;

namespace {

enum class Family { Brell, Korr, Vexo, Other };

Family familyOf(TPanelType type) {
  switch (type) {
    case TPanelType::Brell302:
    case TPanelType::Brell502:
    case TPanelType::Brell1004:
      return Family::Brell;
    case TPanelType::Korr302:
    case TPanelType::Korr502:
    case TPanelType::Korr1004:
      return Family::Korr;
    case TPanelType::Tarn3:
    case TPanelType::Tarn5:
    case TPanelType::Tarn10:
    case TPanelType::Sundle302:
    case TPanelType::Sundle502:
    case TPanelType::Sundle1004:
      return Family::Other;
    default:
      return Family::Vexo;
  }
}

// The panel-wide object of a panel, whatever its family.
TPropBase* panelObject(TPanelBase* panel) {
  if (auto* vexo = dynamic_cast<TVexoPanel*>(panel)) return vexo->PropPanel();
  if (auto* brell = dynamic_cast<TConvPanel*>(panel)) return brell->PropPanel();
  if (auto* korr = dynamic_cast<TKorrPanel*>(panel)) return korr->PropPanel();
  return nullptr;
}

}  // namespace

// ---- The node dispatcher, for the levels that exist so far ----

void TFormZorvik::ShowSelectedNode() {
  QTreeWidgetItem* node = fcTVProject->currentItem();
  if (node) {
    try {
      fObjectInspector->setProp(nullptr);
      UpdateConfigureMenu(node);
      const int kind = NodeKind(node);
      if (fPropProject->IsOpen() && !fPropProject->SaveProject()) RefreshPanelNodeCaptions();
      int region = 0, site = 0, panel = 0;
      GetNodeItemNumbers(node, region, site, panel);
      if (kind > kSiteKind) {
        fPanelType = StrToPanelType(
            fPropProject->GetPanelInfo(region, site, panel, QStringLiteral("PanelType")));
        SetFourLoopPanel(fPanelType);
      }
      TPropBase* shown = nullptr;
      if (kind <= kSiteKind) {
        SavePanels(true);
        if (kind == kProjectKind) {
          ShowHelp(QStringLiteral("Project"));
          shown = fPropProject;
        } else if (kind == kRegionKind) {
          ShowHelp(QStringLiteral("Region"));
          fPropRegion->RegionNum = region;
          shown = fPropRegion;
        } else {
          ShowHelp(QStringLiteral("Site"));
          fPropSite->RegionNum = region;
          fPropSite->SiteNum = site;
          shown = fPropSite;
        }
        InspectProperty(false, nullptr, shown);
        fObjectInspector->OnExitName = [this, kind](QString& oldName, QString& newName) {
          return kind == kProjectKind ? RenameProjectFromInspector(oldName, newName) : true;
        };
        SetFrontPagesVisible(false);
      } else if (kind == 991) {
        // The devices' Configuration node opens the loop window; the panel node is selected
        // afterwards, and shows what it shows.
        DisplayPanel(fPanelType);
        if (!fConfigForm) ShowDeviceConfigurationForm();
        QTreeWidgetItem* panelNode = node;
        while (panelNode && !IsPanelKind(NodeKind(panelNode))) panelNode = panelNode->parent();
        if (panelNode) {
          fcTVProject->setCurrentItem(panelNode);
          return;
        }
      } else if (IsPanelKind(kind)) {
        // The panel's other nodes are shown by the node dispatcher, which replaces this.
        // A model without a page leaves another panel open: its objects are not this node's.
        if (DisplayPanel(fPanelType) && fPanel && fPanel->GetPanelName() == fPanelName)
          shown = panelObject(fPanel.get());
        if (shown) InspectProperty(false, nullptr, shown);
      }
      if (shown) {
        const TAuthority user = CurrentAuthority();
        if (user == TAuthority::auOperator || user == TAuthority::Visitor) shown->DisableAll();
        fObjectInspectorDock->show();
      }
    } catch (const std::exception& error) {
      prompt().error(QStringLiteral("Navigate ") + ExceptionText(error));
    }
  }
  UpdateMenusForUserAndPanel();
  fSelectedNode = node;
}

// ---- Panel display ----

bool TFormZorvik::DisplayPanel(TPanelType aPanelType) {
  bool result = true;
  fPanelNode = FindPanelNode(fcTVProject->currentItem());
  fPanelName = fPanelNode ? fPanelNode->text(0) : QString();
  statusBar()->showMessage(QStringLiteral(" ") + TranslateString(QStringLiteral("PANEL")) +
                           QStringLiteral(":  ") + fPanelName);
  const int type = static_cast<int>(aPanelType);
  switch (familyOf(aPanelType)) {
    case Family::Brell:
      if (!fPanel || fPanel->GetPanelName() != fPanelName) OpenBrellPanel(aPanelType, fPanelName);
      pcPanel = std::array{pcBrell302, pcBrell502, pcBrell1004}[size_t(type)];
      ShowHelp(QStringLiteral("Brell_CONV/Panel"));
      UpdateBrellDialerRestoreTab(aPanelType);
      break;
    case Family::Korr:
      if (!fPanel || fPanel->GetPanelName() != fPanelName) OpenKorrPanel(aPanelType, fPanelName);
      pcPanel = std::array{pcKorr302, pcKorr502, pcKorr1004}[size_t(type - 6)];
      ShowHelp(QStringLiteral("Brell_CONV/Panel"));
      break;
    case Family::Vexo: {
      // The migrate item stands by the middle model of the Tarn, Pelm and Olvar families.
      if (aPanelType < TPanelType::Quarn64)
        setItemVisible("PopUpChangePanelToBrell1000", aPanelType == TPanelType::Tarn254 ||
                                                          aPanelType == TPanelType::Pelm500 ||
                                                          aPanelType == TPanelType::Olvar2);
      if (fPanel && fPanel->GetPanelName() != fPanelName) {
        if (ConfirmDisconnectBeforeSwitch())
          OpenVexoPanel(aPanelType, fPanelName);
        else
          result = false;
      } else if (!fPanel) {
        OpenVexoPanel(aPanelType, fPanelName);
      }
      PrepareVexoFrontPage();
      break;
    }
    case Family::Other:
      // These models have no page: the page shown stays.
      break;
  }
  if (fPanel) {
    fPanel->OnShowError = [this](TPanelBase*, const QString& text) { PostErrorMessage(text); };
    SetShownPanelFamily(dynamic_cast<TVexoPanel*>(fPanel.get()) ? TPanelFamily::Vexo
                                                                : TPanelFamily::Conventional);
  } else {
    SetShownPanelFamily(TPanelFamily::None);
  }
  if (result && pcPanel) {
    UpdateReportMenus();
    if (!pcPanel->isVisible()) {
      SetFrontPagesVisible(false);
      pcPanel->show();
      fObjectInspector->setProp(nullptr);
      fObjectInspector->OnExitName = [this](QString& oldName, QString& newName) {
        return RenamePanelFromInspector(oldName, newName);
      };
      // The modem picture of the conventional channels joins here, with their front pages.
    }
  }
  return result;
}

bool TFormZorvik::ConfirmDisconnectBeforeSwitch() {
  if (!fSessionManager ||
      fSessionManager->SMConnectionStatus() != TConnectionStatusType::ctConnected)
    return true;
  if (!prompt().confirm(TranslateString(
          QStringLiteral("Do you want to disconnect from communication?")))) {
    // Back to the node of the panel still shown, without showing it again.
    const bool attached = static_cast<bool>(fTreeChange);
    attachTreeChange(false);
    if (fSelectedNode) fcTVProject->setCurrentItem(fSelectedNode);
    attachTreeChange(attached);
    return false;
  }
  fSessionManager->DisconnectFromPanel([](QObject*) {});
  fSessionManager->ShowStatusForm(false);
  return true;
}

void TFormZorvik::PrepareVexoFrontPage() {
  pcPanel = pcVexo;
  // The NAC visibility, status lights, connection method, annunciator, IP account and
  // devices parts of the page join here, with the addressable front page.
}

void TFormZorvik::UpdateBrellDialerRestoreTab(TPanelType aPanelType) {
  const int type = static_cast<int>(aPanelType);
  if (type > 2) return;
  auto* brell = dynamic_cast<TConvPanel*>(fPanel.get());
  if (!brell || !brell->PropPanel()) return;
  const TDialerModel model = brell->PropPanel()->Dialer_Model();
  if (model != TDialerModel::BrellDACT && model != TDialerModel::KorrDACT) return;
  const bool restore = model == TDialerModel::BrellDACT;
  // The restore-events node: Dialer (5th child), its Events (3rd), their Restore (4th).
  QTreeWidgetItem* panelNode = FindPanelNode(fcTVProject->currentItem());
  QTreeWidgetItem* node = panelNode ? panelNode->child(4) : nullptr;
  node = node ? node->child(2) : nullptr;
  node = node ? node->child(3) : nullptr;
  if (node) node->setText(0, restore ? TranslateString(QStringLiteral("Restore")) : QString());
  QTabWidget* page = std::array{pcBrell302, pcBrell502, pcBrell1004}[size_t(type)];
  const QString tabName = QStringLiteral("ts%1DialerEventsRestore").arg(enumToStr(aPanelType));
  if (auto* tab = page->findChild<QWidget*>(tabName)) {
    auto* tabs = qobject_cast<QTabWidget*>(tab->parentWidget()->parentWidget());
    if (tabs && (!restore || page->isVisible())) tabs->setTabVisible(tabs->indexOf(tab), restore);
  }
}

void TFormZorvik::SetFrontPagesVisible(bool Visible) {
  for (QTabWidget* page : {pcBrell302, pcBrell502, pcBrell1004, pcKorr302, pcKorr502, pcKorr1004,
                           pcVexo})
    page->setVisible(Visible);
}

bool TFormZorvik::InspectProperty(bool MultiSelect, QWidget* Control, TPropBase* Prop) {
  if (MultiSelect) {
    if (!fObjectInspector->AddProp(Prop)) {
      fcTVProject->clearSelection();
      prompt().beep();
      return false;
    }
  } else {
    fObjectInspector->setProp(Prop);
  }
  fObjectInspector->setControl(Control);
  return true;
}

void TFormZorvik::UpdateReportMenus() {
  if (fPanel) {
    const bool vexo = dynamic_cast<TVexoPanel*>(fPanel.get()) != nullptr;
    for (const char* name : {"mnuReportPanelWalkTest", "mnuReportDeviceSensitivity",
                             "mnuReportPanelDeviceStatus", "mnuDialerReport", "mnuTool"})
      setItemVisible(name, vexo);
    setItemVisible("mnuReportPanelStatus", !vexo);
  }
  setItemEnabled("mnuReportPanel", fPanel != nullptr);
  setItemEnabled("mnuTool", fPanel != nullptr);
}

void TFormZorvik::ShowHelp(const QString& HelpTopic) { ShowHelp(QString(), HelpTopic); }

void TFormZorvik::ShowHelp(const QString& HelpFolder, const QString& HelpTopic) {
  if (!fObjectInspector) return;
  fObjectInspector->FormWebHelp->ShowHelp(QStringLiteral("its:") + VexoFiles().EmbbedTopic() +
                                          HelpFolder + HelpTopic + QStringLiteral(".HTM"));
}

// ---- Opening and freeing the panel shown ----

bool TFormZorvik::openPanel(std::unique_ptr<TPanelBase> panel, const QString& aPanelName) {
  SavePanels(true);
  if (!panel->OpenPanel(VexoFiles().PanelFileName(aPanelName))) {
    const QString error = panel->GetLastError();
    if (dynamic_cast<TVexoPanel*>(panel.get()))
      prompt().error(TranslateString(QStringLiteral("Cannot open panel: ")) +
                     VexoFiles().PropProject()->Folder() + aPanelName);
    else if (!error.isEmpty())
      prompt().error(error);
    return false;
  }
  panel->Initialize();
  panel->SetPanelName(aPanelName);
  HelpTopicFolder = dynamic_cast<TVexoPanel*>(panel.get())   ? QStringLiteral("Vexo/")
                    : dynamic_cast<TKorrPanel*>(panel.get()) ? QStringLiteral("Brell_PLUS/")
                                                             : QStringLiteral("Brell_CONV/");
  ShowHelp(QString());
  fPanel = std::move(panel);
  return true;
}

bool TFormZorvik::OpenBrellPanel(TPanelType aPanelType, const QString& aPanelName) {
  // The companion files and the dialer objects join here, with the node dispatcher.
  return openPanel(CreateConvPanel(aPanelType), aPanelName);
}

bool TFormZorvik::OpenKorrPanel(TPanelType aPanelType, const QString& aPanelName) {
  return openPanel(CreateConvPanel(aPanelType), aPanelName);
}

bool TFormZorvik::OpenVexoPanel(TPanelType aPanelType, const QString& aPanelName) {
  // Opens the configured panel only; the read, mapped and diagnostic objects, the data-version
  // upgrade and the wait window join with the node dispatcher.
  SetFourLoopPanel(aPanelType);
  return openPanel(CreateVexoPanel(aPanelType), aPanelName);
}

void TFormZorvik::SavePanels(bool aFree) {
  if (fPanel) {
    try {
      fPanel->SavePanel();
    } catch (const std::exception& error) {
      prompt().error(ExceptionText(error));
    }
  }
  if (aFree) FreePanel();
}

void TFormZorvik::FreePanel() {
  if (!fPanel) return;
  // The inspector lets go of the panel's objects before they end.
  fObjectInspector->setProp(nullptr);
  fPanel.reset();
  SetShownPanelFamily(TPanelFamily::None);
}

// ---- Renaming from the inspector ----

bool TFormZorvik::RenamePanelFromInspector(const QString& OldName, const QString& NewName) {
  fIsPnlRnmd = false;
  bool result = true;
  if (fPanel) {
    result = fPanel->RenamePanel(OldName, NewName);
    fIsPnlRnmd = result;
  }
  if (!fPanelNode) return result;
  if (result) {
    int region = 0, site = 0, panel = 0;
    GetNodeItemNumbers(fPanelNode, region, site, panel);
    fPropProject->SetPanelInfo(region, site, panel, QStringLiteral("ItemName"), NewName);
    if (!fPropProject->SaveProject())
      PostErrorMessage(TranslateString(QStringLiteral("Cannot save project")));
    fPropProject->AddActivity(
        CurrentUserName(), QStringLiteral("Rename panel from %1 to %2").arg(OldName, NewName));
    fPanelNode->setText(0, NewName);
    fPanelName = NewName;
    // The read, mapped and diagnostic panels reopen here under the new name, with them.
  } else {
    fPanelNode->setText(0, OldName);
  }
  return result;
}

bool TFormZorvik::RenameProjectFromInspector(const QString& OldName, const QString& NewName) {
  const QString projects = VexoFiles().ProjectsDir();
  QTreeWidgetItem* selected = fcTVProject->currentItem();
  const auto refuse = [&](const QString& message) {
    if (!message.isEmpty()) PostErrorMessage(message);
    if (selected) selected->setText(0, OldName);
    fPropProject->setProject_Name(OldName);
    return false;
  };
  // A name must stay one folder inside the projects folder.
  if (!projectversions::IsPlainFolderName(NewName))
    return refuse(TranslateString(QStringLiteral("Invalid project name: %1")).arg(NewName));
  // Folder names are compared ignoring case: two projects told apart by case alone would
  // be one folder on a system that ignores it.
  if (!projectversions::EntryIgnoringCase(projects, NewName).isEmpty())
    return refuse(TranslateString(QStringLiteral("Duplicated Project: %1")).arg(NewName));
  if (!QDir().rename(projects + OldName, projects + NewName)) return refuse(QString());

  fUsers->RenameProject(OldName, NewName);
  const QString version = fPropProject->Version();
  fPropProject->OpenProject(VexoFiles().ProjFileName(NewName, version));
  fPropProject->setFolder(VexoFiles().ProjectVersionPath(NewName, version));
  fPropProject->setProject_Name(NewName);
  if (!fPropProject->SaveProject())
    PostErrorMessage(TranslateString(QStringLiteral("Cannot save project")));
  // Reports are handed the open project's name.
  if (CurrentProjectName == OldName) CurrentProjectName = NewName;
  if (selected) selected->setText(0, NewName);
  PostInspectorRefresh();
  fPropProject->AddActivity(CurrentUserName(),
                            QStringLiteral("Project Renamed: ") + OldName + " -> " + NewName);
  return true;
}

// ---- The panels' shell ----

void TFormZorvik::ShowWaitingForm() { ::ShowWaitingForm(); }

void TFormZorvik::ForgetWaitingForm() {
  // Whatever ended the report, its wait window must not stay on top of everything.
  ::CloseWaitingForm();
}
