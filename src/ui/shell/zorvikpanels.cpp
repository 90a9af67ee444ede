// Showing a panel: its front page, its panel object opened when another (or none) was open,
// the hand-off of objects to the inspector, the node dispatcher for the project's own levels
// and the panel node, and renaming a panel or the project from the inspector.
#include <QAction>
#include <QBoxLayout>
#include <QDockWidget>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QScopedValueRollback>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "comm/conventional/communication.h"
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
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/project/projectversions.h"
#include "model/properties/project/propproject.h"
#include "model/properties/users/users.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/evnotificationmultiselectform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/projecttree.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/mavrocolorstringgrid.h"
#include "ui/widgets/rights.h"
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

}  // namespace

// ---- Panel display ----

bool TFormZorvik::DisplayPanel(TPanelType aPanelType) {
  bool result = true;
  fPanelNode = FindPanelNode(fcTVProject->currentItem());
  fPanelName = fPanelNode ? fPanelNode->text(0) : QString();
  ShowPanelStatus();
  switch (familyOf(aPanelType)) {
    case Family::Brell:
      // The page first: opening the panel shows its display lines there.
      EnsureFrontPages(TPanelFamily::Conventional);
      if ((!fPanel || fPanel->GetPanelName() != fPanelName) &&
          !OpenBrellPanel(aPanelType, fPanelName)) {
        LeavePanelUnopened();
        result = false;
        pcPanel = nullptr;
        break;
      }
      pcPanel = convPage(aPanelType);
      ShowHelp(QStringLiteral("Brell_CONV/Panel"));
      UpdateBrellDialerRestoreTab(aPanelType);
      break;
    case Family::Korr:
      EnsureFrontPages(TPanelFamily::Conventional);
      if ((!fPanel || fPanel->GetPanelName() != fPanelName) &&
          !OpenKorrPanel(aPanelType, fPanelName)) {
        LeavePanelUnopened();
        result = false;
        pcPanel = nullptr;
        break;
      }
      pcPanel = convPage(aPanelType);
      ShowHelp(QStringLiteral("Brell_CONV/Panel"));
      break;
    case Family::Vexo: {
      // The page first: opening the panel shows its display lines there.
      EnsureFrontPages(TPanelFamily::Vexo);
      // The migrate item stands by the middle model of the Tarn, Pelm and Olvar families.
      if (aPanelType < TPanelType::Quarn64)
        setItemVisible("PopUpChangePanelToBrell1000", aPanelType == TPanelType::Tarn254 ||
                                                          aPanelType == TPanelType::Pelm500 ||
                                                          aPanelType == TPanelType::Olvar2);
      bool opened = true;
      if (fPanel && fPanel->GetPanelName() != fPanelName) {
        if (ConfirmDisconnectBeforeSwitch())
          opened = OpenVexoPanel(aPanelType, fPanelName);
        else
          result = false;
      } else if (!fPanel) {
        opened = OpenVexoPanel(aPanelType, fPanelName);
      }
      // A panel that could not be opened has said why; its page is not shown.
      if (!opened) {
        result = false;
        pcPanel = nullptr;
        break;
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
      if (!isAddressableChannel(fChannel)) ShowModemPicture();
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
  return DisconnectAndHideStatusForm();
}

void TFormZorvik::PrepareVexoFrontPage() {
  pcPanel = vexoPage();
  UpdateVexoNACVisibility();
  // While the panel is connected its LEDs show its last status until the next one; a press
  // on a part of the page must not put them out.
  if (!fSessionManager ||
      fSessionManager->SMConnectionStatus() != TConnectionStatusType::ctConnected)
    ResetVexoFacia();
  tsVexoAnnunciatorsShow();
  for (int n = 1; n <= 8; ++n) UpdateIPAccountImage(n);
  RefreshVexoDevicesPage();
}

void TFormZorvik::UpdateBrellDialerRestoreTab(TPanelType aPanelType) {
  // Hiding the tab shown shows another: that is no change the user made.
  const QScopedValueRollback<bool> byCode(fPageChangeByCode, true);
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
  QTabWidget* page = convPage(aPanelType);
  const QString tabName = QStringLiteral("ts%1DialerEventsRestore").arg(enumToStr(aPanelType));
  if (auto* tab = page->findChild<QWidget*>(tabName)) {
    auto* tabs = qobject_cast<QTabWidget*>(tab->parentWidget()->parentWidget());
    if (tabs && (!restore || page->isVisible())) tabs->setTabVisible(tabs->indexOf(tab), restore);
  }
}

void TFormZorvik::SetFrontPagesVisible(bool Visible) {
  // Pages not made yet are not shown either.
  for (QTabWidget* page : builtFrontPages()) page->setVisible(Visible);
}

void TFormZorvik::ShowEventNotificationWindow(const QList<TPropNotification*>& Props,
                                              const QString& HelpPrefix) {
  if (fObjectInspector->Props().size() == 1) fEventNotification->Clear();
  fEventNotification->HelpPrefix = HelpPrefix;
  fEventNotification->AddProps(Props);
  // At the foot of the Events page, laid out under its list and its button: laid over the
  // client area it covered the project tree beside the page and, in a window taller than the
  // page's controls need, the page's own button.
  QWidget* page = vexoPage() ? vexoPage()->findChild<QWidget*>(QStringLiteral("tsVexoEvents"))
                             : nullptr;
  if (auto* layout = page ? qobject_cast<QBoxLayout*>(page->layout()) : nullptr) {
    if (fEventNotification->parentWidget() != page) {
      fEventNotification->setParent(page);
      layout->addWidget(fEventNotification);
    }
    // Every row shown, up to half the page: the list above keeps its room.
    const int rowHeight = TFormEventNotification::kDefaultRowHeight + 15;
    const int rows = std::max(2, fEventNotification->sgEventNotification->RowCount());
    fEventNotification->setMaximumWidth(640);
    fEventNotification->setFixedHeight(
        std::max(2 * rowHeight, std::min(rows * rowHeight, page->height() / 2)));
  }
  // Users who may not change values read the settings only.
  fEventNotification->setEnabled(HasRight(CurrentAuthority(), TRight::ChangeValues));
  fEventNotification->show();
  fEventNotification->raise();
}

void TFormZorvik::btnMultiSelectEventsClick() {
  auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
  auto* list = frontControl<QListWidget*>(TPanelFamily::Vexo, QStringLiteral("lbVexoEvents"));
  if (!panel || !list) return;
  QListWidgetItem* current = list->currentItem();
  const auto* event =
      current ? dynamic_cast<TPropVexoEvent*>(current->data(Qt::UserRole).value<QObject*>()) : nullptr;
  const int row = TFormEvNotificationMultiSelect::EventRow(*panel, event);
  if (TFormEvNotificationMultiSelect::ShowForm(panel, TRelationListType::rltSystemEvent, row,
                                               CurrentAuthority()) == QDialog::Accepted)
    fEventNotification->Repaint();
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

bool TFormZorvik::ReleasingReportOffered() const {
  // The Tarn and Fennic channels have no releasing report at all.
  return vexoPanel() && fChannel != TChannel::Vexo_Tarn && fChannel != TChannel::Vexo_Fennic;
}

void TFormZorvik::UpdateReportMenus() {
  if (fPanel) {
    const bool vexo = dynamic_cast<TVexoPanel*>(fPanel.get()) != nullptr;
    for (const char* name : {"mnuReportPanelWalkTest", "mnuReportDeviceSensitivity",
                             "mnuReportPanelDeviceStatus", "mnuDialerReport", "mnuTool"})
      setItemVisible(name, vexo);
    setItemVisible("mnuReportREL", ReleasingReportOffered());
    setItemVisible("mnuReportPanelStatus", !vexo);
  }
  setItemEnabled("mnuReportPanel", fPanel != nullptr);
  for (const char* name : {"mnuPanelConfiguration", "mnuReportREL", "mnuDialerReport",
                           "mnuReportDifference", "mnuReportPanelHistory", "mnuReportPanelWalkTest",
                           "mnuReportDeviceSensitivity", "mnuReportPanelDeviceStatus",
                           "mnuReportPanelStatus"})
    setItemEnabled(name, fPanel != nullptr);
  setItemEnabled("mnuTool", fPanel != nullptr);
}

void TFormZorvik::ShowHelp(const QString& HelpTopic) { ShowHelp(QString(), HelpTopic); }

void TFormZorvik::ShowHelp(const QString& HelpFolder, const QString& HelpTopic) {
  if (!fObjectInspector) return;
  fObjectInspector->FormWebHelp->ShowHelp(HelpAddress(HelpFolder, HelpTopic));
}

QString TFormZorvik::HelpAddress(const QString& HelpFolder, const QString& HelpTopic) {
  // No topic: the pane's own first page, which says what the pane is for.
  const QString topic = HelpTopic.isEmpty() ? QStringLiteral("index") : HelpFolder + HelpTopic;
  return QStringLiteral("its:") + VexoFiles().EmbbedTopic() + topic + QStringLiteral(".HTM");
}

void TFormZorvik::ShowPanelStatus() {
  if (lblPanelStatus)
    lblPanelStatus->setText(QStringLiteral(" ") + TranslateString(QStringLiteral("PANEL")) +
                            QStringLiteral(":  ") + fPanelName);
}

// ---- Renaming from the inspector ----

bool TFormZorvik::RenamePanelFromInspector(const QString& OldName, const QString& NewName) {
  // The name's editor may hand the same change in twice (left once, then left again as another
  // window takes the focus): a rename already made is neither made nor refused again, and
  // the tree keeps the new name.
  if (fPanel && OldName != NewName && fPanel->GetPanelName() == NewName &&
      fPanelName == NewName)
    return true;
  fIsPnlRnmd = false;
  // The panel under a conventional operation keeps its name and file while the operation
  // runs: its end reports on, puts back or saves that panel under the name it started with.
  if ((fCommunication && fCommunication->OperationOpen() && IsPanelOfLastCommand(OldName)) ||
      TransferUnderWay() || ReportUploadUnderWay()) {
    prompt().information(TranslateString(QStringLiteral("Cannot rename panel \"%1\" while "
                                                        "connected"))
                             .arg(OldName));
    if (fPanelNode) fPanelNode->setText(0, OldName);
    return false;
  }
  // Renaming moves the panel's files.
  if (RefusedAsShipped(TranslateString(QStringLiteral("its panels cannot be renamed")))) {
    if (fPanelNode) fPanelNode->setText(0, OldName);
    return false;
  }
  bool result = true;
  if (fPanel) {
    SavePanels(false);
    // An addressable panel reads its renamed file back and makes its devices anew: whatever
    // shows the panel's objects lets go of them first. The panel's own object stays, and the
    // inspector, which let go of it too, shows it again once the rename is done.
    auto* vexo = dynamic_cast<TVexoPanel*>(fPanel.get());
    const QPointer<TPropBase> shown = fObjectInspector->Prop();
    if (vexo) vexo->OnBeforeDevicesRemade = [this, vexo] { PanelObjectsGo(vexo); };
    result = fPanel->RenamePanel(OldName, NewName);
    if (vexo) vexo->OnBeforeDevicesRemade = nullptr;
    if (result && shown)
      QTimer::singleShot(0, this, [this, shown] {
        if (shown && !fObjectInspector->Prop()) fObjectInspector->setProp(shown);
      });
    fIsPnlRnmd = result;
  }
  if (!fPanelNode) return result;
  if (result) {
    int region = 0, site = 0, panel = 0;
    GetNodeItemNumbers(fPanelNode, region, site, panel);
    fPropProject->SetPanelInfo(region, site, panel, QStringLiteral("ItemName"), NewName);
    SaveOpenProject(SaveFailureWord::Posted);
    fPropProject->AddActivity(
        CurrentUserName(), QStringLiteral("Rename panel from %1 to %2").arg(OldName, NewName));
    fPanelNode->setText(0, NewName);
    fPanelName = NewName;
    ShowPanelStatus();
    // The read, mapped and diagnostic panels were saved before; they follow their renamed
    // files, so that a later save does not bring the old names back.
    if (fActualPanel) OpenVexoActualFile(NewName);
    if (fActualMapPanel) OpenVexoActualMapFile(NewName);
    if (fDiagnosticPanel) OpenVexoDiagnosticFile(NewName);
    // The loop-status history the session's polls add to follows the panel's new name.
    if (vexoPanel()) BindPanelStatus();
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
  // The folder moves: nothing of the project may be in use by an operation or a session
  // still writing under the old name.
  if (RefusedWhileOperation()) return refuse(QString());
  if (fSessionManager &&
      fSessionManager->SMConnectionStatus() != TConnectionStatusType::ctDisconnected)
    return refuse(TranslateString(QStringLiteral("Cannot rename project when panel is connected")));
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
  SaveOpenProject(SaveFailureWord::Posted);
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
