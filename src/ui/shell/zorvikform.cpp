#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "ui/diagnostics/frame/vexodiagnosticssession.h"
#include "ui/shell/controlrights.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/childindex.h"
#include "model/properties/training.h"
#include "ui/shell/training/soundplayer.h"
#include "ui/shell/training/trainingstage.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFrame>
#include <QMenu>
#include <QTabWidget>

#include "documents/builtin/builtinfiles.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"
#include "foundation/files/filewriters.h"
#include "foundation/files/stagedfolder.h"
#include "foundation/files/vexofiles.h"
#include "comm/session/conventionalcontrol.h"
#include "comm/session/vexosessionmanager.h"
#include "model/panels/base/panelbase.h"
#include "model/properties/userhold.h"
#include "model/panels/export/dmexport.h"
#include "model/panels/vexo/vexopanel.h"
#include "ui/commwindows/formcommunication.h"
#include "comm/conventional/communication.h"
#include "comm/conventional/convpanellink.h"
#include "model/panels/conventional/status.h"
#include "wire/port/seriallinkport.h"
#include "model/properties/conv/propcomport.h"
#include "model/properties/project/propproject.h"
#include "model/properties/users/users.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"
#include "diagnostics/reportdata/reportdataobjects.h"
#include "reports/launch/reportlauncher.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/logonwindow.h"
#include "ui/shell/shipped/shippedfiles.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/frontwindow.h"

namespace {

// The calling thread yields the processor to the others of the program (the window's above
// all) whenever they want it, and still runs whenever a processor is free. Work nobody waits
// for yet runs so while the start builds and paints the logon window: on a machine with one or
// two processors it would otherwise take a share of the time before the window shows.
void yieldProcessorToOtherThreads() {
  // Linux gives each thread its own nice value; a thread may always lower its own priority.
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

// Writes the start-up rows of the built-in files that `wanted` picks, in row order; returns
// how many files were written.
template <typename Pick>
int writeStartupRows(Pick wanted) {
  const uint32_t stamp = ProgramFileStamp();
  int written = 0;
  for (const TBuiltinFile& file : BuiltinFiles())
    if (wanted(file)) written += int(WriteBuiltinFile(file, {}, stamp).size());
  return written;
}

// The catalogue of a channel with its tables read; its default devices are made by
// LoadModel.
std::unique_ptr<TDefaultDevices> makeDeviceCatalogue(TChannel channel,
                                                     TPropDeviceFactory& factory) {
  auto catalogue = std::make_unique<TDefaultDevices>(nullptr, factory);
  catalogue->setObjectName(QStringLiteral("DefaultDevices"));
  catalogue->SetChannel(channel);
  catalogue->MarketPlace = TCountry::US;
  catalogue->LoadTables();
  return catalogue;
}

}  // namespace

TFormZorvik::TFormZorvik(TChannel channel, QWidget* parent, TCatalogueReading catalogue)
    : QMainWindow(parent), fChannel(channel) {
  setObjectName(QStringLiteral("FormZorvik"));
  KeepOpenedWindowsInFront();
  if (!catalogue.catalogue.valid()) catalogue = StartDeviceCatalogue(fChannel, thread());
  fDeviceFactory = std::move(catalogue.factory);
  fCatalogueSetUp = std::move(catalogue.catalogue);
  SetUpMessages();
  // The start is recorded in the activity log (a file saved and synced) once the logon
  // window has painted, first of all the steps put off to it: a start that failed before the
  // logon records nothing, as before.
  fStartSteps.Add([this] {
    if (fStartToRecord) fPropProject->AddActivity(QString(), QStringLiteral("Application Started"));
  });
  // The catalogue's tables are read before the logon window shows (a table that cannot be
  // read ends the start there); its default devices, which nothing uses before the logon has
  // ended, are made once the window has painted, before anything else put off to it.
  fStartSteps.Add([this] {
    if (fDefaultDevices) fDefaultDevices->LoadModel();
  });
  // Nothing shows the window's own controls before the logon has ended: its menus, client
  // area, status bar and commands are made once the logon window has painted, the first of
  // the steps put off to it after the start's record and the catalogue.
  fStartSteps.Add([this] { BuildWindow(); });
  FormCreate();
  setPanelShell(this);
  // The addressable panels' links post their window messages here.
  setVexoMainWindow(this);
}

void TFormZorvik::BuildWindow() {
  buildControls();
  SetUpHousekeeping();
  SetUpProjectCommands();
  SetUpConfigureCommands();
  SetUpPanelMaintenance();
  SetUpReportCommands();
  SetUpDialerCommands();
  SetUpTraining();
}

TFormZorvik::~TFormZorvik() {
  TearDownDiagnostics();
  if (vexoMainWindow() == this) setVexoMainWindow(nullptr);
  if (panelShell() == this) setPanelShell(nullptr);
  FormDestroy();
  // What the values and the sessions below the window allow is no longer this user's.
  TUserHold::Release();
  // The catalogue's devices were made by the factory: both end here, the catalogue first.
  if (::DefaultDevices == fDefaultDevices) ::DefaultDevices = nullptr;
  delete fDefaultDevices;
}

QAction* TFormZorvik::Item(const QString& name) const { return fGate.FindAction(name); }

bool TFormZorvik::Handle(const QString& name, std::function<void()> handler) {
  return fGate.Handle(name, std::move(handler));
}

void TFormZorvik::SetShownPanelFamily(TPanelFamily family) {
  if (std::exchange(fPanelFamily, family) != family) ApplyRights();
}

TControlContext TFormZorvik::ControlContext() const {
  return {fLoggedOn, CurrentAuthority(), fPanelFamily != TPanelFamily::None};
}

void TFormZorvik::ApplyRights() {
  fGate.Reapply();
  // The connection method is no gated item: its group box follows the rights here.
  if (fVexoControls)
    if (auto* method = fVexoControls->find<QWidget*>(QStringLiteral("rgVexoConnectionMethod")))
      if (!fGate.IsAllowed(method->objectName())) method->setEnabled(false);
}

void TFormZorvik::setItemEnabled(const char* name, bool enabled) {
  // The gate holds what is wanted and enables only what the rights allow of it.
  if (fGate.SetWanted(QLatin1String(name), enabled)) return;
  const bool allowed = fGate.IsAllowed(QLatin1String(name));
  if (QAction* action = Item(QLatin1String(name)))
    action->setEnabled(enabled && allowed);
  else if (auto* widget = findChild<QWidget*>(QLatin1String(name)))
    widget->setEnabled(enabled && allowed);
  else
    // A control of front pages not made yet: enabled or not as asked when they are made.
    fLaterEnables[QByteArray(name)] = enabled;
}

void TFormZorvik::setItemVisible(const char* name, bool visible) {
  if (QAction* action = Item(QLatin1String(name))) action->setVisible(visible);
}

void TFormZorvik::Terminate() { fTerminateRequested = true; }

void TFormZorvik::FormCreate() {
  try {
    fInc = 3;
    fRecording = false;
    fPanelName.clear();
    // Set already when the catalogue is being made apart, which reads it.
    if (CurrentChannel != fChannel) CurrentChannel = fChannel;
    // The menus, the inspector, the Communication Status window, the session manager with its
    // services and the diagnostics are made while the logon window shows (fStartSteps), in
    // this order: nothing reaches them before the logon ends.
    fStartSteps.Add([this] {
      if (fChannel == TChannel::Vexo_Tarn || fChannel == TChannel::Vexo_Fennic)
        setItemVisible("mnuReportREL", false);
    });
    // The settings object is made on first use (RegIniObj()).
    fStartSteps.Add([this] { CreateObjectInspector(); });
    InstallReportLaunchers();
    HelpTopicFolder.clear();
    DateSeparator = u'/';
    AppFolder = VexoFiles().AppPath();
    fStartSteps.Add([this] {
      SetAddPanelMenuCaptions();
      SetAddPanelPopupCaptions();
    });
    // The pages' pictures and control arrays are set when the pages are made.
    InstallConvStatusMessage();
    CreateProjectFolders();
    WriteReportTransformFiles();
    StartShippedWrite();
    CreateProjectObjects();
    OpenActivityLog();
    OpenUserList();
    fStartSteps.Add([this] { CreateCommStatusForm(); });
    fStartSteps.Add([this] {
      fSessionManager = std::make_unique<TVexoSessionManager>();
      SetUpSessionServices();
    });
    fStartSteps.Add([this] { SetUpDiagnostics(); });
    if (isAddressableChannel(fChannel)) WriteVexoStartupFiles();
    // The logon window is made, not shown, while the catalogue is still being made apart: a
    // start that fails from here on ends without showing it.
    PrepareLogonWindow();
    // The addressable page shows the channel's own model tab from when it is made.
    if (isAddressableChannel(fChannel)) CreateDeviceCatalogue();
    fStartToRecord = true;
    Logon();
    FinishShippedWrite();
    // Made while the logon window showed, unless the logon ended before it painted.
    EnsureFrontPages(channelFamily());
  } catch (const std::exception& error) {
    QString text = ExceptionText(error);
    // The steps put off to the logon window were due before the one that failed: they are
    // made as they were then, and a failure among them came first.
    try {
      fStartSteps.Finish();
    } catch (const std::exception& earlier) {
      text = ExceptionText(earlier);
    }
    qCritical("Start-up failed: %s", qPrintable(text));
    prompt().error(text);
    Terminate();
  }
  // A start that failed early ends after the shipped files' writer and drops a catalogue made
  // apart.
  if (fShippedWrite.valid()) fShippedWrite.wait();
  if (fCatalogueSetUp.valid()) {
    fCatalogueSetUp.wait();
    fCatalogueSetUp = {};
  }
  // The event-notification editor is made after the main window and its logon, whatever the
  // logon gave: nothing shows or uses it before.
  CreateEventNotificationWindow();
  fGarbageCollector = std::make_unique<std::vector<std::unique_ptr<QObject>>>();
  paintOwnBackgrounds(this);
}

void TFormZorvik::paintOwnBackgrounds(QWidget* root) {
  for (QFrame* frame : root->findChildren<QFrame*>())
    if (frame->objectName().startsWith(QLatin1String("pnl"))) frame->setAutoFillBackground(true);
}

void TFormZorvik::CreateObjectInspector() {
  fObjectInspector = new TFormObjectInspector();
  fObjectInspector->EditorProcessArrowKey();
  // Whatever binds an object (a node, a press on the front page, the end of an operation),
  // a user who may not change values gets its rows read-only.
  fObjectInspector->OnBind = [this](TPropBase* prop) {
    if (!ValuesEditable(ControlContext())) prop->DisableAll();
  };
  // The help topics of windows without a sheet of their own go to this one's help pane.
  setMainObjectInspector(fObjectInspector);
  // Errors of the inspector's editors are shown once the event that found them has ended.
  fObjectInspector->setOnShowError(
      [this](QObject*, const QString& text) { PostErrorMessage(text); });
  // A help link that names a tree node selects it.
  fObjectInspector->FormWebHelp->OnGoTo = [this](int code) { OnHelpGoTo(code); };
  auto* dock = new QDockWidget(QStringLiteral("Properties"), this);
  fObjectInspectorDock = dock;
  dock->setObjectName(QStringLiteral("dockProperties"));
  // The user cannot close the inspector; it may float and dock again.
  dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  // The dock is no narrower than the inspector's captions need beside the values.
  dock->setWidget(fObjectInspector);
  addDockWidget(Qt::RightDockWidgetArea, dock);
  ResetCursorOver(fObjectInspector);
}

void TFormZorvik::CreateEventNotificationWindow() {
  fEventNotification = new TFormEventNotification(this);
  fEventNotification->hide();
  // Its help topics go to the inspector's help pane.
  fEventNotification->fOnHelpUpdateNotifyEvent = [this](QObject*, const QString& topic) {
    fObjectInspector->ShowHelp(topic);
  };
}

void TFormZorvik::CreateProjectFolders() {
  // A folder that cannot be made shows when a file is written into it.
  QDir().mkpath(VexoFiles().ProjectsDir());
  QDir().mkpath(VexoFiles().TemplateDir());
  // A Save As or an import killed half-way left its staging folder; the projects are as they
  // were before it.
  stagedfolder::RemoveStagingLeftovers(VexoFiles().ProjectsDir());
}

void TFormZorvik::WriteReportTransformFiles() {
  fWrittenFiles += writeStartupRows([](const TBuiltinFile& file) {
    return file.when == TBuiltinWhen::Startup && file.rule == TBuiltinRule::IfOlder;
  });
}

void TFormZorvik::StartShippedWrite() {
  fShippedWrite =
      std::async(std::launch::async, [folder = VexoFiles().AppPath(), stamp = ProgramFileStamp()] {
        // Needed once the logon has ended (or the first administrator's window shows).
        yieldProcessorToOtherThreads();
        return WriteShippedFiles(folder, stamp);
      });
}

void TFormZorvik::FinishShippedWrite() {
  if (!fShippedWrite.valid()) return;
  // A file that could not be written throws here, as if written on this thread.
  fWrittenFiles += int(fShippedWrite.get().size());
  qInfo("Wrote %d built-in files", fWrittenFiles);
}

void TFormZorvik::CreateProjectObjects() {
  fPropProject = new TPropProject(this);
  fPropProject->setObjectName(QStringLiteral("Project"));
  fPropRegion = new TPropRegion(this);
  fPropRegion->setObjectName(QStringLiteral("Region"));
  fPropRegion->PropProject = fPropProject;
  fPropSite = new TPropSite(this);
  fPropSite->setObjectName(QStringLiteral("Site"));
  fPropSite->PropProject = fPropProject;
  for (TPropBase* item : std::initializer_list<TPropBase*>{fPropProject, fPropRegion, fPropSite})
    item->OnUpdate = [this](TPropBase* sender, const QString& name) {
      OnStorageItemUpdate(sender, name);
      return true;
    };
  VexoFiles().SetPropProject(&fPropProject->FolderSource());
}

void TFormZorvik::OpenActivityLog() {
  fPropProject->OpenActivity(VexoFiles().ActivityFileName());
}

void TFormZorvik::OpenUserList() {
  const QString fileName = VexoFiles().UserFileName();
  fWrittenFiles += writeStartupRows([&fileName](const TBuiltinFile& file) {
    return file.when == TBuiltinWhen::Startup && file.fileNames({}) == QStringList{fileName};
  });
  fUsers = std::make_unique<TUsers>();
  fUsers->PropProject = fPropProject;
  fUsers->OpenUser(fileName);
  fUsers->LoadUsers();
}

void TFormZorvik::WriteVexoStartupFiles() {
  fWrittenFiles += writeStartupRows(
      [](const TBuiltinFile& file) { return file.when == TBuiltinWhen::StartupAddressable; });
}

TCatalogueReading TFormZorvik::StartDeviceCatalogue(TChannel channel, QThread* window) {
  TCatalogueReading reading;
  if (!isAddressableChannel(channel)) return reading;
  // Tables about to be written are read once written, where the catalogue was always made.
  const uint32_t stamp = ProgramFileStamp();
  for (const TBuiltinFile& file : BuiltinFiles())
    if (file.when == TBuiltinWhen::StartupAddressable && BuiltinFileMayWrite(file, {}, stamp))
      return reading;
  // The devices read the channel as they are given their values.
  CurrentChannel = channel;
  reading.factory = std::make_unique<TPropDeviceFactory>();
  reading.catalogue =
      std::async(std::launch::async, [channel, factory = reading.factory.get(), window] {
        std::unique_ptr<TDefaultDevices> catalogue = makeDeviceCatalogue(channel, *factory);
        catalogue->MoveToThread(window);
        return catalogue;
      });
  return reading;
}

void TFormZorvik::CreateDeviceCatalogue() {
  std::unique_ptr<TDefaultDevices> catalogue;
  if (fCatalogueSetUp.valid()) {
    // A catalogue that could not be made throws here, as if made on this thread.
    catalogue = fCatalogueSetUp.get();
  } else {
    fDeviceFactory = std::make_unique<TPropDeviceFactory>();
    catalogue = makeDeviceCatalogue(fChannel, *fDeviceFactory);
  }
  catalogue->setParent(this);
  fDefaultDevices = catalogue.release();
  // Every device the program makes (opening, adding, reading a panel) is made from it.
  ::DefaultDevices = fDefaultDevices;
}

void TFormZorvik::FormDestroy() {
  if (fPropProject)
    fPropProject->AddActivity(CurrentUserName(), QStringLiteral("Exiting Application"));
  attachTreeChange(false);
  // A start that failed before the window's controls were made has no tree.
  if (fcTVProject) clearProjectTree();
  try {
    // The project's unsaved edits are lost with a save that fails: the user hears of it, and
    // of the file, before the program ends.
    if (fPropProject && fPropProject->IsOpen()) SaveOpenProject(SaveFailureWord::Now);
    if (fObjectInspector) {
      SavePanels(true);
      FreePanels();
      fObjectInspector->setProp(nullptr);
    }
  } catch (const std::exception& error) {
    // The exit goes on whatever the saving met; what it met is logged.
    qWarning("Saving at exit failed: %s", error.what());
  } catch (...) {
    qWarning("Saving at exit failed");
  }
  fFormCommunication.reset();
  if (fSessionManager && fConvControl) {
    SessionServices services = fSessionManager->Services();
    services.conventionalLink = nullptr;
    fSessionManager->SetServices(services);
  }
  fConvControl.reset();
  delete fCommunication;
  fCommunication = nullptr;
  fConvStatusLink.reset();
  fConvPort.reset();
  if (fStatus && panelStatusModel() == static_cast<PanelStatusModel*>(fStatus))
    setPanelStatusModel(nullptr);
  // The session goes before the busy wait and the Communication Status window it uses.
  fSessionManager.reset();
  fBusyWait.reset();
  FreeCommStatusForm();
  FreeReportDataObjects();
  RemoveReportLaunchers();
  fUsers.reset();
  fGarbageCollector.reset();
}

void TFormZorvik::mnuExitClick() { close(); }
