#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <array>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <deque>
#include <optional>
#include <vector>

#include "comm/session/sessionservices.h"
#include "foundation/common/tcolor.h"
#include "foundation/types.h"
#include "model/panels/base/panelservices.h"
#include "model/properties/propenums.h"
#include "ui/shell/actiongate.h"
#include "ui/shell/cataloguereading.h"
#include "ui/shell/controlrights.h"
#include "ui/diagnostics/frame/diagnosticshost.h"
#include "ui/shell/projectform.h"
#include "ui/shell/idlesteps.h"
#include "ui/shell/startsteps.h"
#include "ui/shell/training/narratorform.h"
#include "ui/shell/training/recordmacroform.h"
#include "ui/widgets/childindex.h"
#include "wire/vexo/vexomainwindow.h"

class QAction;
class QCheckBox;
class TALed;
class TPropVexoLoop;
class TSoundPlayer;
class TTraining;
class TTrainingStage;
enum class TVexoFaciaLed : int;
class QMouseEvent;
class ConvPanelLink;
class ConvStatusLink;
class ConvLinkStatus;
class TPropComPort;
class QDockWidget;
class QListWidget;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QPoint;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TPanelBase;
class TPropBase;
class TCommunication;
class TCommunicationControl;
class TDefaultDevices;
class TdmExport;
class TFormCommunication;
class TLogonWindow;
class TFormBaseRelation;
class TFormConfig;
class TFormMap;
class TFormEventNotification;
class TPropNotification;
class SerialLinkPort;
class TVexoPanel;
class TFormObjectInspector;
class TMessageTable;
class TPropDeviceFactory;
class TPropProject;
class TPropRegion;
class TPropSite;
class TRELErrors;
class TVexoPanel;
class ReportLauncher;
class TStatus;
class TUsers;
class TVexoSessionManager;
class TDiagnosticDispatcher;
class TVexoDiagnosticsSession;
class TChildIndex;

// The main window. Its creation sets up everything the rest of the program takes for
// granted, in a fixed order: the channel, the menus by channel, the folders and built-in
// files, the project, region and site objects, the activity log, the user list, the device
// catalogue of the addressable channels, and the logon. A failure in any of these steps is
// shown, the program is asked to end and the steps after it are not run; the window is then
// destroyed as at any exit.
//
// While it lives the window is the panels' shell (panelShell()): a panel object asks it to
// show its page again and to show or close the wait window. It is also the main window of the
// addressable panels' session: the session manager calls its connection controls, and the
// links post their window messages to its message table.
class TFormZorvik : public QMainWindow,
                    public PanelShell,
                    public SessionMainWindow,
                    public VexoMainWindow,
                    public DiagnosticsHost {
 public:
  // The family of the panel shown, which decides the Communication and Tools menus.
  enum class TPanelFamily { None, Conventional, Vexo };

  // Creates the window for the channel that the program's name selected and logs the user
  // on (modally), before the window is shown. `catalogue`, when not empty, is the channel's
  // catalogue already being read (StartDeviceCatalogue), taken over; else the window starts it.
  explicit TFormZorvik(TChannel channel, QWidget* parent = nullptr,
                       TCatalogueReading catalogue = {});
  // Records the exit, saves the project and frees what the window made.
  ~TFormZorvik() override;
  // The catalogue reads only its tables and makes no window: when none of the addressable
  // start-up files is to be written, it is made on a thread of its own from the window's
  // first step on (or earlier, from the moment the program's instance lock holds), then moved
  // to `window`'s thread, and CreateDeviceCatalogue takes it where it was made before (a
  // failure is raised there); otherwise CreateDeviceCatalogue makes it. Either way only its
  // tables are read then: its default devices are made once the logon window has painted.
  // Empty when the channel has no catalogue or its tables are about to be written.
  static TCatalogueReading StartDeviceCatalogue(TChannel channel, QThread* window);

  TChannel Channel() const { return fChannel; }
  // The creation failed or the logon was given up: the program is to end without showing
  // the window.
  bool TerminateRequested() const { return fTerminateRequested; }
  // Ends the program's event loop once Exit is accepted (set by the program's start; a window
  // without it closes as any window does).
  std::function<void()> ExitProgram;
  // A first administrator was just created (the project manager opens on first activation).
  bool NewUser() const { return fNewUser; }
  bool LoggedOn() const { return fLoggedOn; }
  // Work done once after the logon, ahead of the first panel shown, is still to run.
  bool WarmingUp() const { return fIdleSteps.Pending(); }
  // The index of a family's pages' controls by name; nullptr while the pages are not made.
  const TChildIndex* frontControls(TPanelFamily family) const;
  // Whether the front pages of a family were made: the logged-on channel's family is made
  // once the logon window shows (at the latest when the logon ends), the other when one of
  // its panels is first shown.
  bool FrontPagesBuilt(TPanelFamily family) const;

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
  // The conventional link and its log window; nullptr until a user is logged on.
  TCommunication* Communication() const { return fCommunication; }
  TFormCommunication* FormCommunication() const { return fFormCommunication.get(); }
  // Objects whose lifetime is the window's; nullptr until the end of the creation.
  std::vector<std::unique_ptr<QObject>>* GarbageCollector() const {
    return fGarbageCollector.get();
  }

  // The panel shown; set by the code that opens and frees panels.
  TPanelFamily ShownPanelFamily() const { return fPanelFamily; }
  void SetShownPanelFamily(TPanelFamily family);

  // Applies the logged-on user's rights and the panel shown to the Configure, Project,
  // Communication and Reports menus; run again whenever the node or project changes.
  void UpdateMenusForUserAndPanel();
  // What the rights depend on now: the user logged on and whether a panel shows.
  TControlContext ControlContext() const;
  // Takes every control of the window back to what the rights allow (ControlAllowed): after
  // the logon, every command, and whenever the panel shown changes.
  void ApplyRights();

  // A menu or pop-up item by its name; nullptr for an unknown name.
  QAction* Item(const QString& name) const;
  // Connects a menu item or button to what it does. Until an item has a handler it stays
  // disabled, whatever the rights allow; once it has one, the rights and the panel decide.
  bool Handle(const QString& name, std::function<void()> handler);
  bool IsHandled(const QString& name) const { return fGate.IsHandled(name); }

  // ---- Project tree (zorviktree.cpp) ----
  QTreeWidget* ProjectTree() const { return fcTVProject; }
  // Rebuilds the tree from the open project: the root captioned with the project's name, its
  // regions, sites and panels, each panel with the subtree of its type. Levels the user
  // skipped (an unnamed region or site) get no node. The tree's change event is detached
  // meanwhile, so no node is shown; the root ends selected.
  void BuildProjectTree(const QString& aProjectName);
  // Sets a panel node's kind code and adds its subtree (for the panel type being built).
  void AddConvPanelNodes(QTreeWidgetItem* Node, int Kind);
  void AddVexoPanelNodes(QTreeWidgetItem* Node, int Kind);
  // Selects the node of that kind under the selected node's panel, alone or (aMultiSelect)
  // together with the node selected before when both lie on one level, and shows it.
  // Nothing is selected when the panel has no such node.
  void SelectNodeByKind(int aKind, bool aMultiSelect);
  // Shows the Configure menu's items for the node's category.
  void UpdateConfigureMenu(QTreeWidgetItem* Node);
  // The tree's pop-up for the node under the mouse (selected first), below its caption.
  void ShowTreePopup(QTreeWidgetItem* node);
  // Shows the project pane after a project was chosen, the root selected.
  void ShowProjectView();
  // Hides the project pane and the panel pages and frees the panel shown.
  void CloseProjectView();
  void HidePanelPages();
  // The node dispatcher: shows what the selected node stands for. Opens the node's panel when
  // needed, brings its page and tab forward and hands its objects to the inspector; a failure
  // shows "Navigate " + its message. The menus are refreshed in every case.
  void ShowSelectedNode();
  // Hands the selected rows of an event list to the inspector: the first selected row's
  // object replaces its content, the others are added; with no selection, the current row's.
  // `Objects` holds one object per row.
  void InspectListSelection(QListWidget* ListBox, const std::vector<TPropBase*>& Objects);
  // Fills the addressable page's event list with the events the open panel offers.
  void FillVexoEventList();
  void ShowObjectInspector();
  // The node last shown, and the panel node of the panel shown; nullptr when none.
  QTreeWidgetItem* SelectedNode() const { return fSelectedNode; }
  QTreeWidgetItem* PanelNode() const { return fPanelNode; }
  // The region, site and panel numbers (from 0) of a node in the project document, counting
  // an unnamed region or site as the level it stands in for. A null node sets nothing.
  void GetNodeItemNumbers(QTreeWidgetItem* Node, int& RegionNum, int& SiteNum, int& PanelNum);
  // Reads every panel node's caption again from the project.
  void RefreshPanelNodeCaptions();
  // The selected node's kind code is a help link's: selects it under the panel shown.
  void OnHelpGoTo(int code);

  // ---- Project commands (zorvikproject.cpp) ----
  // Runs the project manager in a variant; true when it opened a project, which is then
  // shown in the tree.
  bool RunProjectManager(TFormProject::TFormOperation aOperation);
  void mnuManageProjectClick();
  void mnuOpenProjectClick();
  void mnuDeleteProjectClick();
  void mnuSaveClick();
  void mnuSaveAsClick();
  void mnuCloseClick();
  // Closes the project shown as Project > Close does; false, said why, while a panel is
  // connected.
  bool CloseProject();
  // Whether the project shown may not be closed now (a panel connected, an operation under
  // way); true when it may not, said why.
  bool CloseRefused();
  // Project > Import; an import over the project shown closes it first and shows it again.
  void mnuImportClick();
  // Every command that closes, replaces or renames the project (Close, Open, New, Delete,
  // Import over it, Save As, a version switched, rename, training entered), or renames or
  // deletes the panel an operation is for, asks this first: while an operation with a panel
  // is under way (a conventional command; an addressable read or write) it is refused with
  // the reason, and true is returned. Exit alone stops the operation first, when the user
  // agrees. An operation's end thus always finds its own project and panel.
  bool RefusedWhileOperation();
  // The training project stays as shipped: a command that would write into its folder says so
  // ("The training project stays as shipped: " and `what`) and true is returned.
  bool RefusedAsShipped(const QString& what);
  // The manager's Management button: the full manager once more.
  void OnProjectManagement();
  // The project or version shown was deleted in the manager: the view closes.
  void OnProjectDeleted();
  // Save, Save As and the project report follow whether a project is shown.
  void UpdateProjectItems();

  // ---- Configure commands and templates (zorvikconfigure.cpp) ----
  void mnuAddRegionClick();
  void mnuAddSiteClick();
  // An Add Panel item by its tag (3 to 11).
  void mnuAddPanelClick(int tag);
  // True, with "Panel name must be unique" posted, when the open version folder holds a panel
  // file of that name already.
  bool IsDuplicatePnl(const QString& NewPnlName);
  // Adds a panel of the type to the container of the selected node, named "PANEL" + the
  // project's next panel number, writes its files and selects its node; false when nothing
  // was added.
  bool AddNewPanel(TPanelType aPanelType, QString& aPanelName);
  void mnuDeleteClick();
  void DeleteSelectedNode();
  void mnuSaveAsTemplateClick();
  void SavePanelAsTemplate(const QString& aName);
  // The panel type a template's document names; raises for a document that cannot be read or
  // names no panel type.
  TPanelType TemplatePanelType(const QString& aTemplateName);
  void mnuCreateFromTemplateClick();
  void mnuDeleteTemplateClick();

  // ---- Panel display (zorvikpanels.cpp) ----
  // Shows the page of the panel type and opens the selected panel when another (or none) is
  // open; false when the user chose to stay connected to the panel shown.
  bool DisplayPanel(TPanelType aPanelType) override;
  // The status bar's field naming the panel shown ("PANEL:  name").
  QLabel* PanelStatus() const { return lblPanelStatus; }
  // Asks to disconnect a connected session before another panel is opened; false (the old
  // node selected again) when the user says No.
  bool ConfirmDisconnectBeforeSwitch();
  void PrepareVexoFrontPage();
  // Shows or hides a Brell panel's restore events (node caption and tab) by its dialer model.
  void UpdateBrellDialerRestoreTab(TPanelType aPanelType);
  // Shows or hides all seven front pages.
  void SetFrontPagesVisible(bool Visible);
  // Hands an object to the inspector: replacing its objects, or added to them (MultiSelect);
  // a refused addition clears the tree's selection with a beep and gives false. `Control` is
  // the front-page element marked for the object.
  bool InspectProperty(bool MultiSelect, QWidget* Control, TPropBase* Prop);
  // Shows notifications in the event-notification window at the bottom left of the client
  // area: instead of those shown while the inspector shows one object, else added to them.
  void ShowEventNotificationWindow(const QList<TPropNotification*>& Props,
                                   const QString& HelpPrefix);
  // The Events tab's multi-select dialog, from the selected event; the notification window
  // shows what it applied.
  void btnMultiSelectEventsClick();
  // The event-notification window made with the main window.
  TFormEventNotification* EventNotification() const { return fEventNotification; }
  // The inspector's name-exit events of a panel and of the project: false refuses the name.
  bool RenamePanelFromInspector(const QString& OldName, const QString& NewName);
  bool RenameProjectFromInspector(const QString& OldName, const QString& NewName);
  // Shows the Reports menu's panel items of the family of the panel open.
  void UpdateReportMenus();
  // "Releasing Report" is offered for the addressable panel open, on the channels that have
  // the report.
  bool ReleasingReportOffered() const;
  // The embedded help topic "its:" + base + topic (+ folder) + ".HTM" in the inspector's pane.
  void ShowHelp(const QString& HelpTopic);
  void ShowHelp(const QString& HelpFolder, const QString& HelpTopic);
  // The embedded help page of a topic in a folder; no topic: the pane's first page.
  static QString HelpAddress(const QString& HelpFolder, const QString& HelpTopic);
  // The configured panel object of the panel shown; nullptr when none is open.
  TPanelBase* Panel() const override { return fPanel.get(); }
  // The addressable panel's other three objects: as read from the panel (.ACT), the mapped
  // loops (.AMP) and the diagnostic data (.DIA); nullptr when absent.
  TVexoPanel* ActualPanel() const { return fActualPanel.get(); }
  TVexoPanel* ActualMapPanel() const { return fActualMapPanel.get(); }
  TVexoPanel* DiagnosticPanel() const override { return fDiagnosticPanel.get(); }
  // The panel's link view handed to the conventional link; nullptr when no panel is open.
  ConvPanelLink* PanelLink() const { return fPanelLink.get(); }
  // The front page shown last; nullptr before the first.
  QTabWidget* ShownPage() const { return pcPanel; }
  // The help dock under the tree: the inspector's help window is docked there when it is
  // dropped over the tree.
  void DockInspector(QWidget* Control, bool& Docked);

  // ---- Editors of an addressable panel (zorvikeditors.cpp) ----
  // Opens the loop device configuration window on the panel shown, modally; a failure is
  // shown as "ShowDeviceConfigurationForm " and its text.
  void ShowDeviceConfigurationForm();
  // Opens the loop map on the panel shown and the panel it was mapped into, modally; a failure
  // is shown as "ShowMapForm " and its text.
  void ShowMapForm();
  // The loop map while it is open; nullptr otherwise.
  TFormMap* MapForm() const { return fMapForm; }
  // The zone editor on the selected addressable panel, modal; any other panel gets a message.
  void ShowZoneEditor();
  // The correlation-group and user-key editors, likewise.
  void ShowCorrelationEditor();
  void ShowUserKeyEditor();
  // The zone, correlation-group or user-key editor while it is open; nullptr otherwise.
  TFormBaseRelation* RelationEditor() const;
  // The loop device configuration window while it is open; nullptr otherwise.
  TFormConfig* ConfigForm() const { return fConfigForm; }

  // ---- Front-page pictures, control arrays and status LEDs (zorvikfacia.cpp) ----
  // One control of the front pages for every panel type; nullptr where the type's page has
  // none.
  static constexpr int kPanelTypeCount = 23;
  using TLEDArray = std::array<TALed*, kPanelTypeCount>;
  // Lights the addressable page's status LEDs from the LED word of the selected panel's loop
  // status; while no loop-status history is bound every LED goes out instead.
  void UpdateVexoFacia();
  // Puts every status LED of the addressable page of the panel shown out.
  void ResetVexoFacia();
  // Lights an existing LED: in Colour when On, else in silver.
  static void SetLEDState(bool On, TALed* LED, TColor Colour);
  // The status LED of a panel type's page; nullptr when that page has none.
  TALed* VexoFaciaLed(TVexoFaciaLed led, TPanelType type) const;

  // ---- Conventional front pages (zorvikconvpages.cpp, zorvikconvstatus.cpp) ----
  using TButtonArray = std::array<QLabel*, kPanelTypeCount>;
  // The WM_CONV_STATUS handler: lights the page of the panel shown from the status the panel
  // last reported (an addressable panel's from its LED word).
  void ShowConvStatus();
  // Whether the mouse drags the page shown (from a press on a frame until the button is
  // released or the page reaches an edge of the client area).
  bool ZorvikDragging() const;
  // Shows frame 0 to 3 of the modem animation.
  void SetModemFrame(int frameIndex);

  // ---- The addressable page's own controls (zorvikvexofront.cpp) ----
  // NAC 3 and 4 are shown only when the panel has them and their partner (NAC 1, NAC 2) is
  // class B; a hidden one of a panel that has it drives no output.
  void UpdateVexoNACVisibility();
  // The Devices tab's loops, mapping, classes and fast group ranges from the panel; on the
  // channels whose panels find their own devices no loop is mapped and the boxes are hidden.
  void RefreshVexoDevicesPage();
  // The Events tab's selected events to the inspector, the one at the cursor's notifications
  // to the notification window.
  void lbVexoEventsClick();

  // ---- Training mode (zorviktraining.cpp) ----
  // Opens the training folder's project as the project shown, its first node selected, with a
  // new macro engine whose playback events act on this window, and shows the narrator. False,
  // with the reason shown, when the training project cannot be opened.
  bool EnterTrainingMode();
  // The control of that name on the page shown (see TTrainingStage); nullptr when none.
  QWidget* FindControlByName(const QString& Name) const;
  void mnuTrainingSpeedClick();
  void mnuStopMacroClick();
  void mnuNewMacroClick();
  void mnuExistingMacroClick();
  void mnuShowMeHelpClick();
  // The recorder beside the page shown, with the narrator beside it, editable.
  void ShowMacroRecorder();
  // The engine of the training mode; nullptr before the first training.
  TTraining* Training() const { return fTraining.get(); }
  TTrainingStage* TrainingStage() const { return fTrainingStage.get(); }
  // The recorder and the narrator while they are open.
  TFormRecordMacro* RecordMacro() const { return fRecordMacro; }
  TFormNarrator* Narrator() const { return fNarrator; }
  // The pointer's step in pixels per tick: the training speed, 1 to 10.
  int TrainingSpeed() const { return fInc; }
  bool Recording() const { return fRecording; }
  // The narrator picture of the client area.
  QLabel* NarratorPicture() const { return imgNarrator; }

  // ---- PanelShell ----
  void ShowWaitingForm() override;
  void ForgetWaitingForm() override;

  // ---- Connection control of the addressable session (zorvikconnection.cpp) ----
  // The session manager, made with the window and freed with it.
  TVexoSessionManager* SessionManager() const { return fSessionManager.get(); }
  // Where the session's status, diagnostic and report replies go.
  TDiagnosticDispatcher* DiagnosticDispatcher() const { return fDiagnosticDispatcher.get(); }
  // Starts a connection with the four panel objects (only while disconnected); aEvent fires
  // once connected.
  void ConnectToPanel(const TExecuteEvent& aEvent) override;
  // Starts a disconnection unless disconnected or disconnecting; aEvent fires when done.
  void DisconnectFromPanel(const TExecuteEvent& aEvent) override;
  void ConnectToPanelFailed() override;
  // Read, Write, Connect and both Communication menus, for the length of a read or write.
  void EnableDisableItems(bool Enable) override;
  // Every communication control by the session: a Visitor may connect, not read or write.
  void EnableCommunicationGUI(bool aAllow) override;
  void EnableConnectionMethod(bool aEnable) override;
  void UpdatingGUIsOnTryingToConnect() override;
  void UpdatingGUIsOnTryingToDisConnect();
  TConnectionType CurrentPanelConnectionType() override;
  void btnConnectClick() override;
  void OperationEnded(const TOperationRecord& record) override;
  // The Connect button's action by the session's state.
  void Connect_Disconnect() override;
  // Ends a connected session as the Disconnect command does, so that the Communication menu,
  // the Connect button and the status lights end alike whatever ended it (another panel, the
  // panel freed, another project); nothing while not connected.
  void DisconnectConnectedSession();
  // The same, then the Communication Status window hidden: before another panel or project.
  // False, with nothing done and the user told why, while a read or write is under way: the
  // transfer is not cut by a command that only meant to leave the project.
  bool DisconnectAndHideStatusForm();
  // The display callback handed to the session: the status bar, the Communication Status
  // window's log and, with aPopupMsg, a box once the event has returned.
  void VexoCommunicationDisplayInfo(const QString& DisplayInfo, bool aPopupMsg);
  // ---- Diagnostics (zorvikdiagnostics.cpp) ----
  DiagnosticsSession& DiagnosticsSessionManager() override;
  void TranslateListview(QTreeWidget& aList) override;
  // Tools > Status / Diagnostic: the diagnostics window on the diagnostic panel, modally,
  // when the panel shown is an addressable one.
  void mnuStatusDiagnosticClick();
  // ---- VexoMainWindow ----
  QObject* MessageReceiver() override;

  // ---- Panel maintenance (zorvikmaintenance.cpp) ----
  // Communication > Transfer Firmware: the TFTP firmware window, application-modal.
  void mnuTransferFirmwareClick();
  // Migrates the panel selected in the tree to the four-loop model of its family, the
  // Communication Status window logging start and end with aMsg (the link's panel check).
  void PanelMigration(bool aMsg) override;
  // Tarn254, Pelm500 and Olvar2 become Tarn1000, Pelm1000 and Olvar4: a connected session is
  // closed, the project's entry and the panel's file take the new model (a Tarn254 moves its
  // module addresses first) and the panel is opened again as that model. Any other type is
  // refused with a message. False, the project and the panel's file as they were, when
  // anything fails.
  bool Do_PanelTypeMigration(TPanelType ftPanelType);
  // The tree's pop-up "Export Dialer Events ...": saves the panel shown and opens the export
  // dialog on its file.
  void mnuExportSysEventsClick();

  // ---- Reading and writing an addressable panel (zorvikreadwrite.cpp) ----
  void btnWriteToPanelClick();
  void btnReadFromPanelClick();
  // Tools > Validate Project.
  void mnuValidateProjectClick();
  // Hides the inspector, the event-notification window, the Communication Status window and
  // the inspector's help while it floats, remembering whether they were shown;
  // RestoreToolWindows gives them that visibility again, the status window as
  // ShowStatusLogAgain shows it.
  void HideToolWindows();
  void RestoreToolWindows();
  // A read or write under way holds the panes it put away until its end.
  bool TransferHoldsToolWindows() const;
  // The warning and error boxes of the release-circuit check.
  static void ShowRELErrors(const TRELErrors& errorsREL);

  // ---- Reports (zorvikreports.cpp) ----
  // The report operations: each previews one report of the panel shown (or of the project,
  // the users or the activity log) and logs it; a report whose data file is missing says so
  // instead and logs nothing.
  void ShowPanelHistoryReport();
  void ShowPanelStatusReport();
  void ShowPanelWalkTestReport();
  void ShowPanelSensitivityReport();
  void ShowPanelDeviceStatusReport();
  void ShowPanelConfigurationReport();
  void ShowPanelRELReport();
  void ShowPanelDialerReport();
  // The panel file against the panel as read (addressable: ".ACT") or as it was before the
  // last conventional read (".ORG").
  void ShowPanelDifferenceReport();
  void ShowProjectReport();
  void ShowUserReport();
  void ShowActivityReport();

  // ---- Dialer commands of the conventional panels (zorvikdialer.cpp) ----
  // Hands the operation to the conventional link and dials, when the panel shown has a
  // number to dial or the serial port is used directly; otherwise "Please enter phone number".
  bool RunDialerCommand(quint8 Command);
  // The serial port settings of the conventional link; nullptr until a user is logged on.
  TPropComPort* PropComPort() const { return fPropComPort.get(); }

  // ---- Deferred work ----
  // The window messages of the main window (see messagetable.h); communication posts to it.
  TMessageTable* MessageTable() const { return fMessageTable; }
  // Message boxes shown once the current event has returned to the message loop; each
  // request shows its own text. One box at a time: a request made while a message box is open
  // waits until none is, and a text already open or waiting is not shown twice.
  void PostErrorMessage(const QString& Text);
  void PostInfoMessage(const QString& Text);
  // How a failed save of the open project is said: in a box at once, in a box once the
  // current event has returned, or so once for a save the user did not ask for (moving
  // between nodes saves the project), until a save succeeds again.
  enum class SaveFailureWord { Now, Posted, OnceWhileFailing };
  // Saves the open project; a failure is said with the file and the reason, as `word` says:
  // the project's unsaved edits are lost with it unless the user hears of it.
  bool SaveOpenProject(SaveFailureWord word);
  // Every command that leaves, replaces or packs the project shown asks this first: the value
  // still open in the inspector is stored and the project saved, so that no edit the window
  // shows is dropped. A save that fails asks whether to go on without it (No by default);
  // false when the command is to stop.
  bool KeepProjectEdits();
  // The object inspector shows its objects' values again once the current event has ended.
  void PostInspectorRefresh();
  // Brings an open report preview to the front; false when none is open.
  bool BringReportPreviewToFront();
  // Closes the waiting window when one is open (the report previews' start event).
  void CloseWaitingForm() override;
  // Sets the screen cursor back to the arrow when the mouse moves over `widget` or any of its
  // children (the project tree and the front pages), whatever a long operation left.
  void ResetCursorOver(QWidget* widget);

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Exit: an operation with a conventional panel, or an addressable read or write, under way
  // is stopped first, when the user agrees; the communication window goes with the main
  // window.
  void closeEvent(QCloseEvent* event) override;

 private:
  // ---- Housekeeping ----
  void SetUpMessages();
  // The window's own controls and the commands of its menus and buttons.
  void BuildWindow();
  void SetUpHousekeeping();
  void SetUpProjectCommands();
  void SetUpConfigureCommands();
  void SetUpPanelMaintenance();
  // Frees a node and its subtree, and the panel shown.
  void deleteNode(QTreeWidgetItem* node);
  void FormActivate();
  void CreateEventNotificationWindow();
  // The first showing: the event-notification window moves into the client area.
  void FormShow();
  void RefreshInspector();
  void mnuAboutClick();

  // ---- Creation, in order ----
  void FormCreate();
  void SetPanelPictures(const TChildIndex& controls, TPanelFamily family);
  void BuildControlArrays(const TChildIndex& controls, TPanelFamily family);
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
  // The Communication Status window and the services the session manager is handed.
  void CreateCommStatusForm();
  void SetUpSessionServices();
  // The report launchers of the panel objects, installed while the window lives.
  void InstallReportLaunchers();
  void RemoveReportLaunchers();

  // ---- Logon ----
  std::unique_ptr<TLogonWindow> CreateLogonWindow();
  // Makes the logon window of the channel, not shown, when there is a user to log on.
  void PrepareLogonWindow();
  bool RunLogon();
  // The shipped files (help set, training) are checked and written on a thread of their own
  // while the start goes on and the logon window shows; the start waits for them before
  // anything reads them (the first administrator's help, the window after the logon).
  void StartShippedWrite();
  void FinishShippedWrite();
  bool CreateFirstAdministrator();
  void AfterLogon();
  void HideConfigureDelete();
  void SetManagementMenus();
  TAuthority CurrentAuthority() const override;
  QString CurrentUserName() const;
  // Reads the type of the user logged on once for the rights applied now (the stored type is
  // deciphered at each read); every control then asks the type kept. The values, the saves and
  // the sessions below the window are held to the same rights.
  void DecideRights();

  // ---- Project tree ----
  void buildProjectPane(QWidget* pnlClient);
  void AddRegionNode(int RegionNum, QTreeWidgetItem* ParentNode);
  void AddSiteNode(int RegionNum, int SiteNum, QTreeWidgetItem* ParentNode);
  void AddPanelNode(int RegionNum, int SiteNum, int PanelNum, QTreeWidgetItem* ParentNode);
  void fcTVProjectClick(QTreeWidgetItem* node);
  void fcTVProjectChange();
  void fcTVProjectExpandingCollapsing(QTreeWidgetItem* node);
  void attachTreeChange(bool attach);
  void clearProjectTree();
  void pnlHelpDescClick();
  void pnlHelpDescMouseUp();
  void floatDockedHelp(bool fromClick);
  void setTreeHeight(int height);
  void expandTree(bool expand, bool branchOnly);

  // ---- Panels ----
  // The front pages of a panel family: the six conventional pages, or the addressable page.
  // The logged-on channel's family is made while the logon window shows; the other when first
  // needed, through EnsureFrontPages, which every reach into a family's pages goes through.
  QList<QTabWidget*> buildConvPages(QWidget* pnlClient);
  QList<QTabWidget*> buildVexoPage(QWidget* pnlClient);
  QList<QTabWidget*> buildFamilyPages(TPanelFamily family);
  TPanelFamily channelFamily() const;
  void EnsureFrontPages(TPanelFamily family);
  QTabWidget* vexoPage();
  // The page of a conventional page model (Brell302 .. Korr1004); nullptr for another type.
  QTabWidget* convPage(TPanelType page);
  // A control of a family's pages by its name, the pages made first when they are not yet.
  // Found as findChild finds it, without a walk of the window: the pages' controls are indexed
  // once when the pages are made (they make none and drop none afterwards). A name the pages
  // do not carry with that type is looked for in the whole window.
  template <class T>
  T frontControl(TPanelFamily family, const QString& name) {
    EnsureFrontPages(family);
    if (const TChildIndex* controls = frontControls(family))
      if (T found = controls->find<T>(name)) return found;
    return findChild<T>(name);
  }

  // The pages made so far.
  QList<QTabWidget*> builtFrontPages() const;
  // Plain panels paint their own background instead of their parent's.
  static void paintOwnBackgrounds(QWidget* root);
  void OwnerDrawBrellDialers();
  // Open the selected panel's document as the panel shown; false (none open) on failure.
  bool OpenBrellPanel(TPanelType aPanelType, const QString& aPanelName);
  bool OpenKorrPanel(TPanelType aPanelType, const QString& aPanelName);
  // The update handlers and zone-pair rules of a conventional panel object; they act only
  // while the object is the panel shown.
  void InstallConvPanelHandlers(TPanelBase* panel);
  bool OpenConvPanelFile(TPanelType aPanelType, const QString& aPanelName,
                         const QString& aHelpFolder);
  bool OpenVexoPanel(TPanelType aPanelType, const QString& aPanelName);
  bool OpenVexoPanelFile(const QString& aPanelName);
  // Puts back what the panel's file holds that its settings cannot take, and says so; false,
  // having said why, when a value could not be put back.
  bool PutBackStoredValues(TPanelBase& panel, const QString& aPanelName);
  // After a panel that could not be opened: its objects freed and its pages hidden, the project
  // shown with its tree and inspector, the project's node selected.
  void LeavePanelUnopened();
  bool OpenVexoActualFile(const QString& aPanelName);
  bool OpenVexoActualMapFile(const QString& aPanelName);
  bool OpenVexoDiagnosticFile(const QString& aPanelName);
  // Opens one of the three companion objects on its file; "Cannot open panel: " and none
  // when the file cannot be opened.
  bool openCompanion(std::unique_ptr<TVexoPanel>& field, const QString& file,
                     const QString& aPanelName);
  // Hands the panel shown (or none) to the conventional link and its window.
  void HandPanelToCommunication();
  // The line-changed event of the panel's banner: display line LCDNum (1 or 2) shows Text.
  void UpdateDisplayLine(int LCDNum, const QString& Text);
  // The page's display lines show the open panel's banner and follow its changes.
  void ShowPanelBanner();
  void FreePanel();
  // True while the conventional link is in an operation on the panel shown.
  bool LinkBusyWithShownPanel() const;
  // Shows the panel a conventional operation was started for again, in place of the panel
  // shown meanwhile (saved and freed): what ends the operation works on that panel.
  void TakeBackPanelUnderOperation();
  // At the end of a conventional operation: takes its panel back; false when the end has
  // nothing more to show (see PanelUnderOperationStays).
  bool TakeBackPanelAtOperationEnd();
  // At the end of a conventional operation: false, the panel let go, when the project the
  // command was started in has gone meanwhile (closed, or another opened); false when exiting.
  bool PanelUnderOperationStays();
  // True when panel `aPanelName` of the project shown is the one the last conventional command
  // was started for (a panel of the same name in another project is not).
  bool IsPanelOfLastCommand(const QString& aPanelName) const;
  // Saves and frees the panel kept aside for an operation once the operation has ended.
  void ReleasePanelUnderOperation();
  // A command that failed while another panel is shown: its panel, kept aside, gets the
  // document it had before the command, is saved and freed; the panel shown is left alone.
  void PutBackPanelUnderOperation();
  // Frees the panel kept aside for an operation unsaved.
  void DropPanelUnderOperation();
  void FreeActualPanel();
  void FreeActualMapPanel();
  void FreeDiagnosticPanel();
  void SetUpDiagnostics();
  void TearDownDiagnostics();
  // The loop-status history of the addressable panel shown, bound to its .DLS; a history that
  // cannot be read is reported once and stays unbound.
  void BindPanelStatus();
  // The open diagnostics window's pages, Connect and Refresh buttons.
  void EnableDiagnosticsWindow(bool aAllow);
  void FreePanels();
  // Tells every window, grid, editor and inspector that holds objects of `panel` (nothing for
  // nullptr) that they are about to be freed or made anew: each lets go of them first.
  void PanelObjectsGo(const TPanelBase* panel);
  // Saves the configured, read and diagnostic panels and, with aFree, frees them; the mapped
  // panel is neither saved nor freed.
  void SavePanels(bool aFree);

  // ---- Connection control ----
  void buildVexoCommunicationTab(QWidget* tsVexoCommunication);
  // The Communication menu's items that press the addressable page's buttons.
  void SetUpVexoCommunicationCommands();
  void OnConnectedToPanelReady(QObject* Sender);
  void OnDisconnectedFromPanelReady(QObject* Sender);
  void OnSessionClosed();
  void rgVexoConnectionMethodClick(int index);
  void ShowConnectionMethod(TConnectionType ConnectionType);
  void tsVexoCommunicationShow();
  void mnuVexoCommunicationShow();
  // The Connect button's caption and the Connect and Disconnect menu items: offering to
  // connect, or to disconnect.
  void setConnectCaption(bool offerConnect);
  // The addressable panel objects of the panel shown; nullptr when none is open.
  TVexoPanel* vexoPanel() const;
  TVexoPanel* actualVexoPanel() const;
  TVexoPanel* mapVexoPanel() const;
  TVexoPanel* diagnosticVexoPanel() const;

  // ---- Read and write ----
  void InstallSessionMessages();
  // The translated text that ends a write or a read in the status window, or none when the
  // session said what it left out.
  QString TransferCompleteText(const QString& text) const;
  // The addressable operations this window starts, and what their end does.
  enum class OwnOperation { None, Read, Write, DifferenceRead, Report };
  // Starts one of them: the window remembers what it started until its end is handled.
  void StartOwnOperation(OwnOperation operation, int reportRow = -1);
  // The one place where an addressable operation this window started ends: its last message,
  // its question and what it changes in the project come from the operation's record alone,
  // handled once, from the message loop after the session is done with the operation.
  void AddressableOperationEnded();
  void ConfigurationWriteEnded(const TOperationRecord& record);
  void ConfigurationReadEnded(const TOperationRecord& record);
  void DifferenceReadEnded(const TOperationRecord& record);
  void SessionReportEnded(int row, const TOperationRecord& record);
  // The diagnostics window's refresh: one that did not complete leaves the diagnostic panel
  // as its file holds it, then the window hears of the end.
  void DiagnosticUploadEnded(const TOperationRecord& record);
  // Opens the panel object again from its file, leaving behind what an operation that did
  // not complete put into it; a file that cannot be opened leaves it without devices.
  static void ReopenFromItsFile(TVexoPanel* panel, const QString& file);
  // Tells the user when the write changed the address the program calls or the password it
  // logs on with, so that the next connect going elsewhere is no surprise; a write that
  // ended before it was complete after reaching the panel says that the panel holds part of
  // the configuration, and names the settings changed nevertheless.
  void TellWhatTheWriteChanged(const TOperationRecord& record);
  // The status window shown again with the log it holds (of the operation that ended), unless
  // another window holds the program: it never comes over a modal window.
  void ShowStatusLogAgain();
  // A configuration read or write with the addressable panel is under way.
  bool TransferUnderWay() const;
  // The inspector and the help window, hidden for a read, come back at its end.
  void ShowPanesAfterRead();
  void ReloadRenamedPnl();
  // After a read that a session error ended: the read panel goes back to its ".ACT" file (or
  // is left empty when that cannot be opened), so that no save stores part of a read.
  void RestoreActualPanelAfterFailedRead();
  // The project's entry of the node's panel gets Status "Read", and the project is saved.
  void MarkPanelRead(QTreeWidgetItem* node);

  // ---- Node dispatcher (zorvikdispatcher.cpp) ----
  void showStructuralNode(int kind, int region, int site);
  void showConvNode(int kind, int code);
  void showVexoNode(int code);
  void applyZoneRules(int kind, int code);
  void inspectAndShow(bool MultiSelect, QWidget* Control, TPropBase* Prop);
  void clearInspector();
  void selectPanelNode();
  // The Brell page's dialer event lists, one row per event object of the panel's dialer
  // model (none for another model); then the restore tab follows that model.
  void RefreshBrellEventLists();
  // Edits of a Brell panel object: a new name captions its node, another dialer model
  // refills the event lists.
  void OnBrellPanelUpdate(TPropBase* Sender, const QString& PropName);
  void FillBrellSystemEventList();
  void FillBrellIDCEventList();
  void FillBrellNACEventList();
  // `which`: 0 system, 1 IDC, 2 NAC events.
  void fillBrellEventList(int which);
  // A click in a conventional page's event list: its selected rows' events to the inspector
  // (a Brell panel's by its dialer model, its restore events whatever the model).
  void lbEventsClick(QListWidget* ListBox);
  // The NAC-mapping display rules of a Brell IDC zone after a change of PropName (a zone
  // type, or anything else, which the node selection passes as "Zone Type").
  void ApplyBrell502IDCRules(int ZoneNum, const QString& PropName);
  void ApplyBrell1004IDCRules(int ZoneNum, const QString& PropName);
  // Edits of a Korr panel object: those of a Brell panel object, then the operating mode,
  // RRM mode and market place reach the zones.
  void OnKorrPanelUpdate(TPropBase* Sender, const QString& PropName);
  // The Peripherals tab of the conventional page shown: each remote-module indicator shows
  // exactly while the panel reports its module present.
  void ShowConvPeripherals();
  // Edits of the project, region and site objects: a new name captions the selected node.
  void OnStorageItemUpdate(TPropBase* Sender, const QString& PropName);

  // ---- The conventional pages (zorvikconvpages.cpp) ----
  // Draws a model's Panel tab; returns the area of its display lines.
  QWidget* buildConvPanelTab(QWidget* tab, TPanelType model);
  // The Dialer tab's frame and the dialer's own page control in it.
  QWidget* buildConvDialerTab(QWidget* tab, TPanelType model);
  void buildConvDialerPictures(QWidget* configuration, QWidget* accounts, TPanelType model);
  void buildModemPicture(QWidget* pnlClient);
  // The narrator picture of the client area, shown while training.
  void buildNarratorPicture(QWidget* pnlClient);
  // The dialer commands' pop-up of the conventional page at a screen point, while the
  // Communication menu is offered.
  void PopupDialerMenu(const QPoint& at);
  // Connects the page's elements, display lines and tab changes to what they select; the
  // elements are found in `controls`, an index of the window made once its pages are built.
  void wireConvPage(TPanelType model, const TChildIndex& controls);
  bool convPageMouse(QWidget* widget, QMouseEvent* event);
  // The filter that gives the conventional pages' elements and the modem picture their mouse.
  QObject* convPageMouseFilter();
  void dragPage(QWidget* sender, const QPoint& at);
  // A tab the user chose: its node, and the help topic of its caption.
  void pcConvChange(QTabWidget* page);
  void pcConvDialerChange(QTabWidget* dialer);
  void TimerModemLightTimer();
  // Stops the modem light's animation and puts its lights out: no call is up.
  void StopModemLight();
  void ShowModemPicture();
  // The conventional entries of the control arrays, and the conventional pages' own arrays.
  void buildConvControlArrays(const TChildIndex& controls);
  void InstallConvStatusMessage();

  // ---- Annunciators, IP accounts and panel edits of the addressable page
  // (zorvikvexopage.cpp) ----
  void buildVexoAnnunciatorsTab(QWidget* tsVexoAnnunciators);
  void buildVexoCMSTab(QWidget* tsVexoCMS);
  // Annunciator n's picture and check box by its Annunciator_Type (Off: not installed).
  void UpdateAnnunciatorImage(int n);
  // IP account n's picture by its Account_ID ("FFFF": unused).
  void UpdateIPAccountImage(int n);
  void cbAnnunciatorClick(int n);
  void tsVexoAnnunciatorsShow();
  // Captions the selected node's panel node with a new panel name.
  void captionPanelNode(const QString& PanelName);
  void AnnunciatorChanged(TPropBase* Sender, const QString& PropName);
  void IPAccountChanged(TPropBase* Sender, const QString& PropName);
  void OnVexoPanelUpdate(TPropBase* Sender, const QString& PropName);

  // ---- Building and handling the addressable page (zorvikvexopage.cpp,
  // zorvikvexofront.cpp) ----
  // The NACs (92), Zones (93) or Printer (97) tab's pictures.
  void buildVexoPictureTab(QWidget* tab, int kind);
  // A standard picture of the style at the front pages' picture size, drawn once per window:
  // the pages show the same few pictures over and over, and each is read from its files.
  QPixmap StandardPicture(int icon);
  // The pictures the addressable page's annunciators and IP accounts show, in either state,
  // drawn ahead.
  void PrepareStatePictures();
  void buildVexoDevicesTab(QWidget* tsVexoDevices);
  void buildVexoTabChange();
  // A press on a part of the page selects its node, together with the nodes selected before
  // when Ctrl was held.
  void frontPageClick(int kind, bool ctrl);
  void imgVexoNACsMouseDown(int n, bool ctrl);
  void tsVexoDevicesShow();
  // The panel's loop 1 to 4; nullptr when it has none such.
  TPropVexoLoop* vexoLoop(int loop) const;
  // Writes a loop group box's change to loop `loop`'s settings (see the handlers).
  void changeLoopGroup(int loop, const QString& propName, const QString& value);
  void loopMappingClick(int loop);
  void loopClassClick(int loop, bool classA);
  void loopFastGroupClick(int loop, int index);
  void pcVexoChanging();
  void pcVexoChange();

  // ---- The looks of the addressable page and their status LEDs (zorvikfacia.cpp) ----
  // The picture and status LEDs of a look on its grey panel, under the display lines there.
  void buildVexoLook(QFrame* gray, const QString& family);
  TLEDArray* vexoLedArray(TVexoFaciaLed led);

  // ---- Reports ----
  void SetUpReportCommands();
  // The addressable panel's history, walk test, sensitivity and device status: the upload
  // offered first, the report previewed from the message loop when its data is ready.
  void RunSessionReport(int row);
 public:
  // The menu items of the addressable panel's reports that offer an upload first.
  static QStringList SessionReportItems();

 private:
  void SessionReportReady(int message);
  // The Vexo branch of the difference report: a read first, or the last read's data.
  void VexoDifferenceRead();
  // The panel, configuration, REL and dialer reports: the tool windows hidden, the project
  // and panels saved, then the report.
  void RunSavedPanelReport(void (TFormZorvik::*report)());
  // The project, user and activity reports: the tool windows hidden around the report.
  void RunSystemReport(void (TFormZorvik::*report)());
  // The node caption the data files of the panel reports are named after.
  QString ReportPanelCaption() const;
  void AddReportActivity(const QString& Text);

  // ---- Dialer commands ----
  void SetUpDialerCommands();
  void InstallDialerMessages();
  // A dialer command of the menus or the front page's pop-up: what it does before and after
  // the common start.
  void RunDialerMenuCommand(int row, int tag);
  void mnuComPortClick();
  void mnuHangUpClick();
  // Exit: a modem call left up is hung up, and waited for, before the program ends.
  void ReleaseModemCallBeforeExit();
  // The link's status event: posts the status message for the front page.
  void OnConvStatusUpdate(QObject* Sender, ConvLinkStatus* Status);
  // After a configuration write: the tree built again, the panel's node selected.
  void OnConvPanelDownLoad();
  // After a configuration read: difference report, the overwrite question, the panel's
  // versions and remote modules kept from the read.
  void ReloadAfterConventionalRead();
  // After a history or status upload: the report, the communication window shown again.
  void ConvUploadReportDone(void (TFormZorvik::*report)());
  // A conventional command ended with its result and nothing to show: the panel kept aside
  // for it let go, the inspector back.
  void ConvOperationDone();
  // A conventional command ended without its result: the panel as it was before it, shown
  // again with the inspector.
  void ConvOperationFailed();
  // Puts the panel document back as it was before the conventional command last started;
  // false when there is nothing to put back (another panel is open now).
  bool RestorePanelBeforeCommand();
  // ---- Training mode ----
  void SetUpTraining();
  // Shows or hides the training items of the Help menu, as the setting says.
  void ShowTrainingItems(bool shown);
  // The Training switch of the Help menu is offered to administrators only.
  void UpdateTrainingMenu();
  // Records clicks on the page's buttons, LEDs and display lines while a macro is recorded.
  void InstallMacroRecording(TPanelType type);
  // The recording handlers: a pressed button, a clicked LED and a clicked display line
  // become the next command of the macro.
  void onMacroPressButtonClick(QWidget* Button);
  void OnMacroLEDClick(TALed* LED);
  void fcLabelDisplayClick(QLabel* Label);
  // Adds the command at the recorder's insert position, lists it and saves the macro.
  void recordCommand(const QString& Command, const QString& ControlName, const QString& ParamName,
                     const QString& ParamValue);
  TFormNarrator* narrator();
  void closeTrainingWindows();

  void mnuExitClick();
  void Terminate();
  void setItemEnabled(const char* name, bool enabled);
  void setItemVisible(const char* name, bool visible);

  TChannel fChannel = TChannel::Harnel;
  int fInc = 0;
  bool fRecording = false;
  QString fPanelName;
  TPanelType fPanelType = TPanelType::Brell302;
  QTreeWidgetItem* fPanelNode = nullptr;
  QTreeWidgetItem* fSelectedNode = nullptr;
  bool fMultiSelected = false;
  bool fIsPnlRnmd = false;
  TFormConfig* fConfigForm = nullptr;
  TFormMap* fMapForm = nullptr;
  QPointer<TFormBaseRelation> fRelationEditor;  // the one relation editor open, if any
  int fConfigFormsShown = 0;  // how often the loop configuration window was opened
  std::unique_ptr<TPanelBase> fPanel;
  std::unique_ptr<TVexoPanel> fActualPanel;
  std::unique_ptr<TVexoPanel> fActualMapPanel;
  std::unique_ptr<TVexoPanel> fDiagnosticPanel;
  std::unique_ptr<TDiagnosticDispatcher> fDiagnosticDispatcher;
  std::unique_ptr<TVexoDiagnosticsSession> fDiagnosticsSession;
  QString fPanelStatusFailure;
  std::unique_ptr<ConvPanelLink> fPanelLink;
  // The panel a conventional operation was started for, with the link's view of it, kept
  // aside while another panel is shown: the operation goes on reading into it, and into no
  // other panel, until it ends.
  std::unique_ptr<TPanelBase> fPanelUnderOperation;
  std::unique_ptr<ConvPanelLink> fLinkUnderOperation;
  // A configuration read goes into a copy of the panel, kept aside from its start: the panel
  // shown holds the project's values, read-only, until the read ends and its values are
  // offered to the project.
  bool fReadIntoCopy = false;
  // Starts a configuration read of the panel shown into a copy of it.
  void SetReadCopyAside();
  // Makes the shown conventional panel anew from its file (after a read, taken or not).
  void ReopenShownConvPanel(const QString& panelFile);
  // Shows `fresh` in place of the conventional panel shown.
  void ShowConvPanelMadeAnew(std::unique_ptr<TPanelBase> fresh);
  // The panel a read filled, made anew from its document before the read; null (said) if it
  // cannot be made.
  std::unique_ptr<TPanelBase> ReadPanelRestored(TPanelBase& panel,
                                                const QByteArray& document);
  static void KeepDocumentBeforeRead(TPanelBase& panel, const QByteArray& document);
  // True while the panel shown is the one a configuration read is reading from the panel, until
  // the read's copy is taken back: it holds the project's values and is not changed or saved.
  bool ShownPanelBeingRead() const;
  // The inspector is read-only, and its title says so, while the panel shown is being read.
  void LockInspectorDuringRead();
  std::array<QPointer<QLabel>, 2> fLCDs;
  QMetaObject::Connection fTreeChange;
  QRect fDockRect;
  bool fNewUser = false;
  bool fProjectOpen = false;  // a project is shown in the tree
  bool fProjectSaveFailing = false;  // the last save of the open project failed and was said
  bool fZorvikDrag = false;
  bool fPhoneDrag = false;
  int fZorvikX = 0, fZorvikY = 0;  // the press that started a drag of the page
  int fPhoneX = 0, fPhoneY = 0;    // the press that started a drag of a picture
  int ImageCnt = 0;
  // The modem light was lit for a conventional command on a cable, where no call stays up
  // after it: the light goes out with the command.
  bool fModemLightOnCable = false;
  QLabel* imgModem = nullptr;
  QLabel* imgNarrator = nullptr;
  std::array<QPixmap, 4> ilModem;
  QObject* fConvPageMouse = nullptr;  // made by convPageMouseFilter()
  // The panel area pressed, selected when the button goes up on it.
  QPointer<QWidget> fPressedArea;
  // Pages and tabs are being set by the program: tab changes select no node.
  bool fPageChangeByCode = false;
  bool fLoggedOn = false;
  // The type of the user logged on, as DecideRights last read it.
  TAuthority fAuthority = TAuthority::Visitor;
  bool fBrellDialersOwnerDrawn = false;
  // Enabling asked of controls of pages not made yet, done when they are made.
  std::map<QByteArray, bool> fLaterEnables;
  bool fTerminateRequested = false;
  int fWrittenFiles = 0;
  std::future<QStringList> fShippedWrite;
  TStartSteps fStartSteps;
  // The start got as far as the logon: its "Application Started" is recorded by the first of
  // fStartSteps.
  bool fStartToRecord = false;
  // What the first panel shown would otherwise do first, done once after the logon.
  TIdleSteps fIdleSteps;
  bool fWarmUpAdded = false;
  void AddWarmUpSteps();
  // Once a project's tree is built, idle steps fault in the fresh heap that the open of its
  // largest addressable panel would fill, once per process (the first open is the one that
  // finds the heap without that memory).
  void AskHeapForFirstOpen();
  void WarmHeapForFirstOpen();
  bool fFirstOpenHeapAsked = false;
  bool fFirstOpenHeapWarmed = false;
  // Made before the catalogue is taken, shown by the logon.
  std::unique_ptr<TLogonWindow> fLogonWindow;
  TPanelFamily fPanelFamily = TPanelFamily::None;

  TPropProject* fPropProject = nullptr;  // owned by the window
  TPropRegion* fPropRegion = nullptr;    // owned by the window
  TPropSite* fPropSite = nullptr;        // owned by the window
  std::unique_ptr<TUsers> fUsers;
  std::unique_ptr<TPropDeviceFactory> fDeviceFactory;
  std::unique_ptr<ReportLauncher> fReportLauncher;
  std::unique_ptr<TPropComPort> fPropComPort;
  // The dialer-events export, made at its first use.
  std::unique_ptr<TdmExport> fdmExport;
  TDefaultDevices* fDefaultDevices = nullptr;  // owned by the window
  // The catalogue being made apart; it uses the factory, so goes before it.
  std::future<std::unique_ptr<TDefaultDevices>> fCatalogueSetUp;
  TStatus* fStatus = nullptr;                  // owned by the window
  std::unique_ptr<std::vector<std::unique_ptr<QObject>>> fGarbageCollector;

  QMenu* PopupMenuAdd = nullptr;
  QMenu* PopupMenuDialer = nullptr;
  QTabWidget* pcVexo = nullptr;
  // The front pages: the Brell and Korr pages by model and the addressable page.
  QTabWidget* pcBrell302 = nullptr;
  QTabWidget* pcBrell502 = nullptr;
  QTabWidget* pcBrell1004 = nullptr;
  QTabWidget* pcKorr302 = nullptr;
  QTabWidget* pcKorr502 = nullptr;
  QTabWidget* pcKorr1004 = nullptr;
  QTabWidget* pcPanel = nullptr;  // the page shown
  // The controls of the addressable page and of the conventional pages, by name.
  std::unique_ptr<TChildIndex> fVexoControls;
  std::unique_ptr<TChildIndex> fConvControls;
  QTreeWidget* fcTVProject = nullptr;
  QSplitter* pnlProjViewer = nullptr;  // the tree above the help dock
  QFrame* pnlHelp = nullptr;
  QFrame* pnlDock = nullptr;
  QLabel* pnlHelpDesc = nullptr;
  QPointer<QWidget> fDockedHelp;  // the window docked under the tree
  std::unique_ptr<TVexoSessionManager> fSessionManager;
  std::unique_ptr<SerialLinkPort> fConvPort;
  TCommunication* fCommunication = nullptr;  // owned by the window
  std::unique_ptr<ConvStatusLink> fConvStatusLink;
  std::unique_ptr<TCommunicationControl> fConvControl;  // the session's view of that link
  std::unique_ptr<TFormCommunication> fFormCommunication;
  // Made with the window; a child of the client area once the window was first shown.
  TFormEventNotification* fEventNotification = nullptr;
  bool fShown = false;
  std::unique_ptr<BusyWait> fBusyWait;
  // The report documents the session's report uploads fill.
  std::unique_ptr<ReportDocuments> fReportDocuments;
  // The session's state when the last write started.
  TConnectionStatusType fSessionStateAtWrite = TConnectionStatusType::ctDisconnected;
  // How the program reached the panel when the last write started: the address it calls and
  // the password it logs on with (none known: no write under way).
  std::optional<QString> fAddressAtWrite;
  QString fPasswordAtWrite;
  // The addressable operation this window started and whose end it has not handled yet; the
  // report's row for a report upload.
  OwnOperation fOwnOperation = OwnOperation::None;
  int fOwnReport = -1;
  // The diagnostics window's, for the refresh it started and whose end is not handled yet.
  TOperationEnded fDiagnosticUploadEnded;
  // The records of operations ended, in order, until the message loop handles them.
  std::deque<TOperationRecord> fEndedOperations;
  // The tool windows' visibility remembered by HideToolWindows.
  bool fInspectorWasVisible = false;
  bool fStatusFormWasVisible = false;
  // An operation's end kept its status log away from a window that held the program.
  bool fStatusLogKeptAway = false;
  bool fEventNotificationWasVisible = false;
  bool fFloatingHelpWasVisible = false;
  // The window was closed for good: the end of a conventional operation brings nothing back.
  bool fExiting = false;
  // The project and panel an operation with a panel was started for: the project model's
  // generation (see TPropProject::Generation) and the panel's name. Any command that closes,
  // replaces or renames either changes what the operation's end finds, whatever the paths.
  struct OperationHome {
    quint64 project = 0;
    QString panel;
  };
  // The panel document as it was when the conventional command last started: a command that
  // ends without its result leaves the project as it was.
  struct PanelCopy {
    QString panelName;
    QByteArray document;
    QString file;  // the panel's file, in the project the command was started in
    // The command is a configuration read, the only one that brings values into the panel
    // document the user did not give: only its end puts the document back.
    bool read = false;
    QString project;  // the project shown when the command started
    // Where the command was started: its end works on its panel only while it is still there.
    OperationHome home;
    // What the panel reports at the start of every command (its versions and remote modules),
    // as the project held it: a command that ends without its result puts only these back.
    std::vector<std::pair<QString, QString>> versions, modules;
  };
  // Puts the reported values of `kept` back into `panel`, the user's own changes left alone.
  static void PutBackReportedValues(TPanelBase* panel, const PanelCopy& kept);
  OperationHome HomeFor(const QString& panel) const;
  // Whether the end of an operation started at `home` still belongs to the project shown and
  // its panel `panel`: only then may it write, ask or show anything of that panel.
  bool StillHome(const OperationHome& home, const QString& panel) const;
  // Where the addressable read or write, and the report upload, last started were started.
  OperationHome fTransferHome;
  OperationHome fReportHome;
  // A report upload is still coming in on the connected session.
  bool ReportUploadUnderWay() const;
  // What became of an addressable read or write whose project or panel went before it ended;
  // empty while its end belongs to the panel shown.
  QString TransferNotKeptReason(bool read) const;
  // What became of a conventional command whose project was closed or replaced before it
  // ended (a read is not offered, nothing of any command is saved); empty while it is in its
  // project still.
  QString OperationNotKeptReason() const;
  PanelCopy fPanelBeforeCommand;
  QDockWidget* fObjectInspectorDock = nullptr;
  QTimer* TimerModemLight = nullptr;
  // A field of its own: the status bar's passing messages (a menu item's tip, the link's
  // news) cover it for a while and leave it as it was.
  QLabel* lblPanelStatus = nullptr;
  void ShowPanelStatus();
  TMessageTable* fMessageTable = nullptr;
  // The posted message boxes: the texts open now and those waiting for the box on screen.
  void ShowPostedBox(const QString& text);
  void ShowWaitingBoxes();
  QStringList fOpenBoxTexts;
  QStringList fWaitingBoxTexts;
  bool fBoxRetryPending = false;
  TFormObjectInspector* fObjectInspector = nullptr;
  QObject* fCursorReset = nullptr;
  bool fVexoTabClicked = false;  // the user chose another tab of the addressable page
  // The node being shown joins the tree's multi-selection (SelectNodeByKind).
  bool fNodeJoinsSelection = false;
  // The control arrays (BuildControlArrays): the front pages' LEDs by panel type, and the
  // numbered parts of the addressable page by number - 1.
  TLEDArray fLEDAlarm{};
  TLEDArray fLEDTrouble{};
  TLEDArray fLEDSupervisory{};
  TLEDArray fLEDPower{};
  TLEDArray fLEDDisable{};
  TLEDArray fLEDGndFault{};
  TLEDArray fLEDWalkTest{};
  TLEDArray fLEDAlarmSilence{};
  TLEDArray fLEDVexoServiceDetector{};
  TLEDArray fLEDVexoRemoteDisconnect{};
  TLEDArray fLEDUserKey1{};
  TLEDArray fLEDUserKey2{};
  TLEDArray fLEDVexoMonitor{};
  TLEDArray fLEDVexoReset{};
  TLEDArray fLEDVexoPanelSilence{};
  TLEDArray fLEDVexoDrill{};
  std::array<QLabel*, 2> fImgVexoAccounts{};
  std::array<QLabel*, 8> fImgVexoAnnunciators{};
  std::array<QWidget*, 8> fPnlVexoAnnunciators{};
  std::array<QCheckBox*, 8> fCBVexoAnnunciators{};
  std::array<QWidget*, 4> fPnlVexoNACs{};
  std::array<QLabel*, 8> fImgVexoCMSIPDialer{};
  std::array<QWidget*, 8> fPnlVexoCMSIPDialer{};
  std::array<QLabel*, 8> fImgVexoCMSOHReceiver{};
  std::array<QWidget*, 8> fPnlVexoCMSOHReceiver{};
  // The conventional pages' LEDs and buttons by panel type (and zone or NAC - 1), and the
  // numbered parts of each model's page by number - 1.
  TLEDArray fLEDAnnunTrouble{};
  TLEDArray fLEDBattTrouble{};
  TLEDArray fLEDRemoteDisconnect{};
  TLEDArray fLEDWaterFlow{};
  TLEDArray fLEDServiceDetector{};
  TButtonArray fBtnRemoteDisconnect{};
  TButtonArray fBtnWalkTest{};
  TButtonArray fBtnReset{};
  TButtonArray fBtnSignalSilence{};
  TButtonArray fBtnPanelSilence{};
  std::array<std::array<TALed*, 10>, kPanelTypeCount> fLEDIDCAlarm{};
  std::array<std::array<TALed*, 10>, kPanelTypeCount> fLEDIDCTrouble{};
  std::array<std::array<TALed*, 10>, kPanelTypeCount> fLEDIDCSupervisory{};
  std::array<std::array<QLabel*, 10>, kPanelTypeCount> fBtnIDCDisable{};
  std::array<std::array<TALed*, 4>, kPanelTypeCount> fLEDNACTrouble{};
  std::array<std::array<QLabel*, 4>, kPanelTypeCount> fBtnNACDisable{};
  std::array<QLabel*, 2> fImgBrell302Accounts{}, fImgBrell502Accounts{}, fImgBrell1004Accounts{};
  std::array<QLabel*, 2> fImgKorr302Accounts{}, fImgKorr502Accounts{}, fImgKorr1004Accounts{};
  std::array<QWidget*, 3> fPnlBrell302IDCs{}, fPnlKorr302IDCs{};
  std::array<QWidget*, 5> fPnlBrell502IDCs{}, fPnlKorr502IDCs{};
  std::array<QWidget*, 10> fPnlBrell1004IDCs{}, fPnlKorr1004IDCs{};
  std::array<QWidget*, 2> fPnlBrell302NACs{}, fPnlKorr302NACs{}, fPnlBrell502NACs{},
      fPnlKorr502NACs{};
  std::array<QWidget*, 4> fPnlBrell1004NACs{}, fPnlKorr1004NACs{};
  std::unique_ptr<TSoundPlayer> fSoundPlayer;
  std::unique_ptr<TTrainingStage> fTrainingStage;
  std::unique_ptr<TTraining> fTraining;
  QPointer<TFormRecordMacro> fRecordMacro;
  QPointer<TFormNarrator> fNarrator;
  QObject* fMacroRecording = nullptr;
  ActionGate fGate{this};
  QHash<int, QPixmap> fStandardPictures;
};
