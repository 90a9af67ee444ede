// The Project menu's project commands: the project manager in its variants, Save, Save As a
// new version, Close, Import and Export; and Management > User..., the user manager.
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "comm/conventional/communication.h"
#include "comm/session/vexosessionmanager.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/project/projectversions.h"
#include "model/properties/project/propproject.h"
#include "model/properties/users/users.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/exportform.h"
#include "ui/shell/importform.h"
#include "ui/shell/projectform.h"
#include "ui/shell/users/usermgrform.h"
#include "ui/shell/saveasform.h"
#include "ui/shell/zorvikform.h"

void TFormZorvik::SetUpProjectCommands() {
  Handle(QStringLiteral("mnuNewProject"), [this] { mnuManageProjectClick(); });
  Handle(QStringLiteral("mnuManageProject"), [this] { mnuManageProjectClick(); });
  Handle(QStringLiteral("mnuOpenProject"), [this] { mnuOpenProjectClick(); });
  Handle(QStringLiteral("mnuDeleteProject"), [this] { mnuDeleteProjectClick(); });
  Handle(QStringLiteral("mnuSave"), [this] { mnuSaveClick(); });
  Handle(QStringLiteral("mnuSaveAs"), [this] { mnuSaveAsClick(); });
  Handle(QStringLiteral("mnuClose"), [this] { mnuCloseClick(); });
  Handle(QStringLiteral("mnuImport"), [this] { mnuImportClick(); });
  Handle(QStringLiteral("mnuExport"), [this] {
    // The archive packs the files: what the window shows goes into them first.
    if (!KeepProjectEdits()) return;
    SavePanels(false);
    TFormExport dialog(this);
    dialog.exec();
  });
  Handle(QStringLiteral("mnuUsers"), [this] {
    TFormUserMgr manager(*fUsers, *fPropProject, this);
    manager.exec();
  });
}

bool TFormZorvik::RunProjectManager(TFormProject::TFormOperation aOperation) {
  // The manager may open another project or version, or delete this one.
  if (!KeepProjectEdits()) return false;
  TFormProject manager(*fUsers, *fPropProject, this);
  manager.OnManagment = [this] {
    // After the manager in hand has closed.
    QTimer::singleShot(0, this, [this] { OnProjectManagement(); });
  };
  manager.OnDeleteProject = [this] { OnProjectDeleted(); };
  manager.setOperation(aOperation);
  manager.ShowUserAssociation(aOperation == TFormProject::foAll);
  const bool projectShown = findChild<QWidget*>(QStringLiteral("pnlProject"))->isVisible();
  manager.BitBtnRenameProject->setEnabled(!projectShown &&
                                          CurrentAuthority() == TAuthority::Administrator);
  if (manager.exec() != QDialog::Accepted || manager.CurProj.isEmpty()) return false;
  // The panels of the project shown so far go with its tree: none of them may be shown for a
  // node of the project opened. A panel under a conventional operation is kept aside until the
  // operation ends.
  SavePanels(true);
  FreePanels();
  CurrentProjectName = manager.CurProj;
  fPropProject->setProject_Name(manager.CurProj);
  BuildProjectTree(CurrentProjectName);
  ShowProjectView();
  return true;
}

void TFormZorvik::UpdateProjectItems() {
  // Who may save is the rights' (ControlAllowed).
  setItemEnabled("mnuSave", fProjectOpen);
  setItemEnabled("mnuSaveAs", fProjectOpen);
  setItemEnabled("mnuReportSystemProject", fProjectOpen);
}

void TFormZorvik::OnProjectManagement() { RunProjectManager(TFormProject::foAll); }

bool TFormZorvik::RefusedWhileOperation() {
  QString reason;
  if (fCommunication && fCommunication->OperationOpen())
    reason = TranslateString(QStringLiteral("An operation with panel \"%1\" is under way: let it "
                                            "end, or hang up, first."))
                 .arg(fPanelBeforeCommand.panelName);
  else if (TransferUnderWay())
    reason = TranslateString(QStringLiteral(
        "A read or write with the panel is under way: let it end, or cancel it in the "
        "Communication Status window, first."));
  if (reason.isEmpty()) return false;
  prompt().information(reason);
  return true;
}

void TFormZorvik::OnProjectDeleted() {
  // Nothing may write into the project that was shown from here on.
  fPropProject->CloseProject();
  HidePanelPages();
  // The project's folder is gone: no object of its panels may be saved into it.
  FreePanels();
  UpdateMenusForUserAndPanel();
  findChild<QWidget*>(QStringLiteral("pnlProject"))->hide();
  fObjectInspector->setProp(nullptr);
  if (fObjectInspectorDock) fObjectInspectorDock->hide();
  fProjectOpen = false;
  UpdateProjectItems();
}

void TFormZorvik::mnuManageProjectClick() {
  if (RefusedWhileOperation() || !DisconnectAndHideStatusForm()) return;
  if (!RunProjectManager(TFormProject::foAll)) return;
  SelectNodeByKind(0, false);
}

void TFormZorvik::mnuOpenProjectClick() {
  if (RefusedWhileOperation() || !DisconnectAndHideStatusForm()) return;
  SavePanels(false);
  imgNarrator->hide();
  if (!RunProjectManager(TFormProject::foOpen)) return;
  SetFrontPagesVisible(false);
  UpdateMenusForUserAndPanel();
  setItemEnabled("mnuReportPanel", false);
  setItemEnabled("mnuTool", false);
  // The project node shows the project's own object in the inspector.
  SelectNodeByKind(0, false);
}

void TFormZorvik::mnuDeleteProjectClick() {
  if (RefusedWhileOperation()) return;
  RunProjectManager(TFormProject::foDelete);
}

void TFormZorvik::mnuSaveClick() {
  SavePanels(false);
  SaveOpenProject(SaveFailureWord::Now);
}

void TFormZorvik::mnuSaveAsClick() {
  const QString oldName = fPropProject->Project_Name();
  if (oldName.isEmpty() || RefusedWhileOperation()) return;
  // A copy would be a version folder inside the training folder.
  if (RefusedAsShipped(TranslateString(QStringLiteral("it cannot be saved as a version"))))
    return;
  if (!KeepProjectEdits()) return;
  SavePanels(false);
  TFormSaveAs dialog(*fPropProject, this);
  dialog.setProject_Name(oldName);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString newName = dialog.Project_Name();
  if (oldName.toUpper() != newName.toUpper()) {
    if (fUsers->CurrentUser()) fUsers->AddUserProj(fUsers->CurrentUser()->UserNum, newName);
    if (QTreeWidgetItem* root = fcTVProject->topLevelItem(0)) root->setText(0, newName);
  }
  fPropProject->AddActivity(
      CurrentUserName(),
      TranslateString(QStringLiteral("Project: %1  Version: %2 saved"))
          .arg(newName, dialog.Version));
  if (!fPropProject->OpenProject(VexoFiles().ProjFileName(newName, dialog.Version)))
    prompt().error(TranslateString(QStringLiteral("Cannot open project: ")) +
                   fPropProject->OpenError());
  CurrentProjectName = fPropProject->Project_Name();
  // The panel shown goes on in its copy in the new version folder: opened anew from there.
  if (fPanel) {
    FreePanels();
    ShowSelectedNode();
  }
}

void TFormZorvik::mnuCloseClick() { CloseProject(); }

bool TFormZorvik::CloseRefused() {
  if (fSessionManager &&
      fSessionManager->SMConnectionStatus() != TConnectionStatusType::ctDisconnected) {
    prompt().information(
        TranslateString(QStringLiteral("Cannot close project when panel is connected")));
    return true;
  }
  return RefusedWhileOperation();
}

bool TFormZorvik::CloseProject() {
  if (CloseRefused() || !KeepProjectEdits()) return false;
  HideToolWindows();
  SavePanels(true);
  CloseProjectView();
  setItemEnabled("mnuReportPanel", false);
  setItemEnabled("mnuTool", false);
  return true;
}

void TFormZorvik::mnuImportClick() {
  TFormImport dialog(*fUsers, fUsers->CurrentUser() ? fUsers->CurrentUser()->UserNum : -1,
                     this);
  // The project shown, when the import overwrites it, is closed first (saved, as Close saves
  // it) and opened again from what the import left: otherwise the window would go on showing
  // the project as it was, and its next save (at the latest at exit) would write that over
  // the import.
  QString reopen, version;
  const auto isShown = [this](const QString& project) {
    return fProjectOpen && fPropProject->IsOpen() &&
           project.compare(CurrentProjectName, Qt::CaseInsensitive) == 0;
  };
  // Refused before the overwrite question is put, not after the user said Yes to it.
  dialog.OnMayOverwrite = [&](const QString& project) {
    return !isShown(project) || !CloseRefused();
  };
  dialog.OnOverwrite = [&](const QString& project) {
    if (!isShown(project)) return true;
    const QString shownVersion = QDir(fPropProject->Folder()).dirName();
    if (!CloseProject()) return false;
    fPropProject->CloseProject();
    reopen = project;
    version = shownVersion;
    return true;
  };
  dialog.exec();
  if (reopen.isEmpty()) return;
  // The version shown before stays (an import replaces files, it removes none); the newest one
  // where it has gone all the same.
  if (!QFileInfo::exists(VexoFiles().ProjFileName(reopen, version)))
    version = projectversions::LatestVersion(reopen);
  if (!fPropProject->OpenProject(VexoFiles().ProjFileName(reopen, version))) {
    prompt().error(TranslateString(QStringLiteral("Cannot open project: ")) +
                   fPropProject->OpenError());
    return;
  }
  fPropProject->setProject_Name(reopen);
  fPropProject->setFolder(VexoFiles().ProjectVersionPath(reopen, version));
  CurrentProjectName = reopen;
  BuildProjectTree(CurrentProjectName);
  ShowProjectView();
  SelectNodeByKind(0, false);
}
