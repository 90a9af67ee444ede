#pragma once

#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <vector>

#include "foundation/types.h"
#include "model/properties/propenums.h"

class QAction;
class QMenu;
class QTabWidget;
class TDefaultDevices;
class TLogonWindow;
class TFormObjectInspector;
class TMessageTable;
class TPropDeviceFactory;
class TPropProject;
class TPropRegion;
class TPropSite;
class ReportLauncher;
class TStatus;
class TUsers;

// The main window. Its creation sets up everything the rest of the program takes for
// granted, in a fixed order: the channel, the menus by channel, the folders and built-in
// files, the project, region and site objects, the activity log, the user list, the device
// catalogue of the addressable channels, and the logon. A failure in any of these steps is
// shown, the program is asked to end and the steps after it are not run; the window is then
// destroyed as at any exit.
class TFormZorvik : public QMainWindow {
 public:
  // The family of the panel shown, which decides the Communication and Tools menus.
  enum class TPanelFamily { None, Conventional, Vexo };

  // Creates the window for the channel that the program's name selected and logs the user
  // on (modally), before the window is shown.
  explicit TFormZorvik(TChannel channel, QWidget* parent = nullptr);
  // Records the exit, saves the project and frees what the window made.
  ~TFormZorvik() override;

  TChannel Channel() const { return fChannel; }
  // The creation failed or the logon was given up: the program is to end without showing
  // the window.
  bool TerminateRequested() const { return fTerminateRequested; }
  // A first administrator was just created (the project manager opens on first activation).
  bool NewUser() const { return fNewUser; }
  bool LoggedOn() const { return fLoggedOn; }

  TPropProject* PropProject() const { return fPropProject; }
  TPropRegion* PropRegion() const { return fPropRegion; }
  TPropSite* PropSite() const { return fPropSite; }
  TUsers* Users() const { return fUsers.get(); }
  // The conventional status model; nullptr until a user is logged on.
  TStatus* Status() const { return fStatus; }
  // The "Properties" tool window, which edits the objects of the selected node.
  TFormObjectInspector* ObjectInspector() const { return fObjectInspector; }
  // The device catalogue; nullptr in the conventional channels.
  TDefaultDevices* DefaultDevices() const { return fDefaultDevices; }
  // Objects whose lifetime is the window's; nullptr until the end of the creation.
  std::vector<std::unique_ptr<QObject>>* GarbageCollector() const {
    return fGarbageCollector.get();
  }

  // The panel shown; set by the code that opens and frees panels.
  TPanelFamily ShownPanelFamily() const { return fPanelFamily; }
  void SetShownPanelFamily(TPanelFamily family) { fPanelFamily = family; }

  // Applies the logged-on user's rights and the panel shown to the Configure, Project,
  // Communication and Reports menus; run again whenever the node or project changes.
  void UpdateMenusForUserAndPanel();

  // A menu or pop-up item by its name; nullptr for an unknown name.
  QAction* Item(const QString& name) const;

  // ---- Deferred work ----
  // The window messages of the main window (see messagetable.h); communication posts to it.
  TMessageTable* MessageTable() const { return fMessageTable; }
  // Message boxes shown once the current event has returned to the message loop; each
  // request shows its own text.
  void PostErrorMessage(const QString& Text);
  void PostInfoMessage(const QString& Text);
  // The object inspector shows its objects' values again once the current event has ended.
  void PostInspectorRefresh();
  // Brings an open report preview to the front; false when none is open.
  bool BringReportPreviewToFront();
  // Closes the waiting window when one is open (the report previews' start event).
  void CloseWaitingForm();
  // Sets the screen cursor back to the arrow when the mouse moves over `widget` or any of its
  // children (the project tree and the front pages), whatever a long operation left.
  void ResetCursorOver(QWidget* widget);

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // ---- Housekeeping ----
  void SetUpHousekeeping();
  void FormActivate();
  void RefreshInspector();
  void mnuAboutClick();

  // ---- Creation, in order ----
  void FormCreate();
  void buildControls();
  void CreateObjectInspector();
  void SetAddPanelMenuCaptions();
  void SetAddPanelPopupCaptions();
  void CreateProjectFolders();
  void WriteReportTransformFiles();
  void CreateProjectObjects();
  void OpenActivityLog();
  void OpenUserList();
  void WriteVexoStartupFiles();
  void CreateDeviceCatalogue();
  void Logon();
  void FormDestroy();
  // The report launchers of the panel objects, installed while the window lives.
  void InstallReportLaunchers();
  void RemoveReportLaunchers();

  // ---- Logon ----
  std::unique_ptr<TLogonWindow> CreateLogonWindow();
  bool RunLogon();
  bool CreateFirstAdministrator();
  void AfterLogon();
  void HideConfigureDelete();
  void SetManagementMenus();
  TAuthority CurrentAuthority() const;
  QString CurrentUserName() const;

  void mnuExitClick();
  void Terminate();
  void setItemEnabled(const char* name, bool enabled);
  void setItemVisible(const char* name, bool visible);

  TChannel fChannel = TChannel::Harnel;
  int fInc = 0;
  bool fRecording = false;
  QString fPanelName;
  bool fNewUser = false;
  bool fZorvikDrag = false;
  bool fPhoneDrag = false;
  int ImageCnt = 0;
  bool fLoggedOn = false;
  bool fTerminateRequested = false;
  int fWrittenFiles = 0;
  TPanelFamily fPanelFamily = TPanelFamily::None;

  TPropProject* fPropProject = nullptr;  // owned by the window
  TPropRegion* fPropRegion = nullptr;    // owned by the window
  TPropSite* fPropSite = nullptr;        // owned by the window
  std::unique_ptr<TUsers> fUsers;
  std::unique_ptr<TPropDeviceFactory> fDeviceFactory;
  std::unique_ptr<ReportLauncher> fReportLauncher;
  TDefaultDevices* fDefaultDevices = nullptr;  // owned by the window
  TStatus* fStatus = nullptr;                  // owned by the window
  std::unique_ptr<std::vector<std::unique_ptr<QObject>>> fGarbageCollector;

  QMenu* PopupMenuAdd = nullptr;
  QMenu* PopupMenuDialer = nullptr;
  QTabWidget* pcVexo = nullptr;
  QTimer* TimerModemLight = nullptr;
  TMessageTable* fMessageTable = nullptr;
  TFormObjectInspector* fObjectInspector = nullptr;
  QObject* fCursorReset = nullptr;
};
