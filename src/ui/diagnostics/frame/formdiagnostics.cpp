/*
 * Runs the diagnostics window, whose tabbed pages show the diagnostic documents of one panel.
 * SetDiagnosticsPanel binds those shared documents to the panel's files, which has to happen
 * before the window shows them. On first showing, the pages are filled from the documents and the
 * session's status poll is slowed and widened; closing puts the poll back and saves the status
 * documents. A diagnostic upload clears two documents, runs in the session and refreshes the pages
 * from its end callback, which may outlive the window. Steps that can fail are mostly run one by
 * one, with their failures reported together.
 */
#include "ui/diagnostics/frame/formdiagnostics.h"

#include <QCloseEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>
#include <functional>

#include "diagnostics/advanced/analogstatus.h"
#include "diagnostics/advanced/messagecounter.h"
#include "diagnostics/common/diagnosticfile.h"
#include "diagnostics/devicestatus/devicestatehistory.h"
#include "diagnostics/loopstatus/loopprogress.h"
#include "diagnostics/loopstatus/panelstatus.h"
#include "diagnostics/mappingerrors/mappingerror.h"
#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/settings/reginiobj.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexopanel.h"
#include "ui/diagnostics/frame/diagnosticshost.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/diagnostics/pages/loopcheckbox.h"
#include "ui/diagnostics/pages/advancedcounterspage.h"
#include "ui/diagnostics/pages/analogstatuspage.h"
#include "ui/diagnostics/pages/devicefaultspage.h"
#include "ui/diagnostics/pages/devicehistorypage.h"
#include "ui/diagnostics/pages/loopstatuspage.h"
#include "ui/diagnostics/pages/mappingerrorspage.h"
#include "ui/widgets/aled.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/helpwindow.h"
#include "ui/widgets/listviewhelpers.h"
#include "ui/widgets/progressform.h"
#include "ui/widgets/windowplacement.h"

namespace {

// Emptied by the window's going however it goes: a window whose making failed part-way (a
// page's charts that cannot be drawn) is gone without its own destructor having run.
QPointer<TFormDiagnostics> gFormDiagnostics;

// Kept for the whole program, as the window comes and goes: the refresh rate read when polling
// last started.
int gStatusRefreshRate = 0;

constexpr int kLedInterval = 1000;

// When the devices of a diagnostic panel were last uploaded in this run, by the panel's
// diagnostic file (which names project, version and panel): the panel's own stamp is moved by
// every save of the project and cannot tell a panel without devices from one never uploaded.
QHash<QString, QString>& deviceUploads() {
  static QHash<QString, QString> uploads;
  return uploads;
}

// The key of deviceUploads(): stamping and looking up both go through here, so they agree on the
// same panel.
QString diagnosticFileOf(TVexoPanel& aPanel) {
  return VexoFiles().DiagnosticPanelFileName(aPanel.PanelName());
}

// Empty both for a null panel and for one with no complete upload in this run, as QHash::value
// gives a default string for a missing key.
QString uploadedAt(TVexoPanel* aPanel) {
  return aPanel ? deviceUploads().value(diagnosticFileOf(*aPanel)) : QString();
}

const char* const kComPortHint =
    "Set the \"RS232 CU Enable\" option on the panel before communicating";

// Gives nullptr for a null panel as well as for a panel of another family, so callers need one
// check only.
TVexoPanel* AsVexo(TPanelBase* aPanel) { return dynamic_cast<TVexoPanel*>(aPanel); }

// Shows a control's hint as soon as the pointer rests on it. Qt asks the style of the control
// under the pointer how long to wait, so this stands in for a hint pause of 0 on the controls
// that carry it, and goes with them: nothing of the application's is changed or to be put back.
class TNoHintPauseStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return 0;
    // Every other hint goes to the base style, so the control keeps its usual look and behaviour.
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Runs one step and keeps the text of its failure; the other steps still run.
void Collect(QStringList& aErrors, const std::function<void()>& aStep) {
  // Only exceptions derived from std::exception are kept; anything else passes through and ends
  // the caller's run of steps.
  try {
    aStep();
  } catch (const std::exception& error) {
    aErrors << ExceptionText(error);
  }
}

// Shows one message with a line per failure, so two failed steps give one prompt of two lines;
// without failures nothing is shown.
void ReportAll(const QStringList& aErrors) {
  if (!aErrors.isEmpty()) prompt().error(aErrors.join(u'\n'));
}

}  // namespace

// Gives nullptr while no window exists, so callers have to check the result each time rather than
// keep it.
TFormDiagnostics* FormDiagnostics() { return gFormDiagnostics; }

// Does nothing without a window, so the session's side can report its status whether or not
// diagnostics are open.
void SetDiagnosticsCommStatus(const QString& aText) {
  if (gFormDiagnostics) gFormDiagnostics->CommStatusValue()->setText(aText);
}

int StatusRefreshRate() { return gStatusRefreshRate; }

TFormDiagnostics::TFormDiagnostics(DiagnosticsHost& aHost, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      fHost(aHost) {
  gFormDiagnostics = this;
  // Closing also deletes the window, but Qt defers that to the event loop, so code still running
  // inside close() may touch members. Anything that lives longer than the window must hold it
  // through a QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FormDiagnostics"));
  setWindowTitle(QStringLiteral("Diagnostics"));
  resize(969, 634);
  setMinimumSize(640, 480);
  QFont bold(QStringLiteral("Arial"));
  bold.setPixelSize(13);
  bold.setBold(true);
  setFont(bold);

  auto* column = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("pcDiagnostics"));
  column->addWidget(fPages, 1);
  // Each layout gives one tab, and fPageList keeps the pages for lookup by name. Not every page
  // has a Refresh button; those that do all start the same upload, which serves all the pages.
  for (const TDiagnosticsPageLayout& layout : DiagnosticsPageLayouts()) {
    auto* page = new TDiagnosticsPage(layout, fPages);
    fPages->addTab(page, QString::fromLatin1(layout.caption));
    fPageList.push_back(page);
    if (page->RefreshButton())
      connect(page->RefreshButton(), &QPushButton::clicked, this,
              [this] { StartDiagnosticUpload(); });
  }
  // The page objects below put their content on the pages just made. The names must match the
  // pages' object names exactly, since Page() gives nullptr for an unknown one and the result is
  // dereferenced here.
  fLoopStatus = new TLoopStatusPage(*Page(QStringLiteral("tbsLoopStatus")), fHost);
  fAnalogStatus = new TAnalogStatusPage(*Page(QStringLiteral("tbsAnalogStatus")));
  fMappingErrors = new TMappingErrorsPage(*Page(QStringLiteral("tbsMappingErrors")));
  // The page gets a callback instead of a copy of the selection, so each time it asks it hears the
  // current state of the loop boxes.
  fAdvancedCounters = new TAdvancedCountersPage(*Page(QStringLiteral("tbsAdvancedCounters")),
                                                [this](int aLoop) { return ACLoopsSelected(aLoop); });
  fDeviceFaults = new TDeviceFaultsPage(*Page(QStringLiteral("tbsDeviceTroubles")),
                                        [this](int aLoop) { return LoopsSelected(aLoop); });
  fDeviceHistory = new TDeviceHistoryPage(
      *Page(QStringLiteral("tbsDeviceHistory")),
      {[this](int aLoop) { return DHLoopsSelected(aLoop); },
       [this] { return fHost.CurrentAuthority(); }, [this] { StartDiagnosticUpload(); }});
  // The tab is switched before the device is selected: showing the history page rebuilds its
  // device list, and a selection made earlier would be lost in that rebuild.
  fDeviceFaults->OnShowHistory = [this](const QString& aSerial) {
    fPages->setCurrentWidget(Page(QStringLiteral("tbsDeviceHistory")));
    fDeviceHistory->SelectDevice(aSerial);
  };
  // The device list is rebuilt each time its page is shown, in the order last chosen.
  connect(fPages, &QTabWidget::currentChanged, this, [this](int aIndex) {
    if (fPages->widget(aIndex) != Page(QStringLiteral("tbsDeviceHistory"))) return;
    fDeviceHistory->tbsDeviceHistoryShow();
    fDeviceHistory->SortDevicesAgain();
  });
  // This hook holds a pointer to the window, which is why the destructor empties it.
  OnDevicesListSorted = [this](int aColumn, bool aAscending) {
    fDeviceHistory->RememberDevicesSort(aColumn, aAscending);
  };
  fLoopStatus->OnMappingList = [this](int aLoop, bool aVisible) {
    fMappingErrors->ShowLoopList(aLoop, aVisible);
  };
  fLoopStatus->OnMappingErrorsTab = [this](bool aVisible) {
    fPages->setTabVisible(fPages->indexOf(Page(QStringLiteral("tbsMappingErrors"))), aVisible);
  };
  // Comes after both mapping hooks are set, so that any call the arranging makes to them finds
  // them in place.
  fLoopStatus->ArrangeLoopPanels();
  ConnectLoopBoxes(QStringLiteral("tbsDeviceTroubles"), TLoopSelectionKind::DeviceFaults);
  ConnectLoopBoxes(QStringLiteral("tbsAdvancedCounters"), TLoopSelectionKind::AdvancedCounters);
  ConnectLoopBoxes(QStringLiteral("tbsDeviceHistory"), TLoopSelectionKind::DeviceHistory);

  auto* bottom = new QHBoxLayout;
  column->addLayout(bottom);
  auto* commStatus = new QWidget(this);
  commStatus->setObjectName(QStringLiteral("pnlCommStatus"));
  auto* commRow = new QHBoxLayout(commStatus);
  fCommStatusLed = new TALed(commStatus);
  fCommStatusLed->setObjectName(QStringLiteral("ledCommStatus"));
  fCommStatusLed->setToolTip(QStringLiteral("New data received"));
  fCommStatusLed->setValue(false);
  fCommStatusLed->setBlink(false);
  fCommStatusLed->setBordered(false);
  // Pins the LED to its own size, so that the row's layout cannot stretch it.
  fCommStatusLed->setFixedSize(fCommStatusLed->size());
  commRow->addWidget(fCommStatusLed);
  commRow->addWidget(new QLabel(QStringLiteral("Comm Status:"), commStatus));
  fCommStatusValue = new QLabel(QStringLiteral("N/A"), commStatus);
  fCommStatusValue->setObjectName(QStringLiteral("lblCommStatusValue"));
  commRow->addWidget(fCommStatusValue);
  fRefreshRate = new QLabel(QStringLiteral("(Refresh rate) "), commStatus);
  fRefreshRate->setObjectName(QStringLiteral("lblRefreshRate"));
  commRow->addWidget(fRefreshRate);
  bottom->addWidget(commStatus, 1);
  fConnect = new QPushButton(QStringLiteral("Connect"), this);
  fConnect->setObjectName(QStringLiteral("btnConnect"));
  // Lets eventFilter bring the button's hint up to date when the pointer reaches it.
  fConnect->installEventFilter(this);
  connect(fConnect, &QPushButton::clicked, this, [this] { btnConnectClick(); });
  bottom->addWidget(fConnect);
  fHelp = new QPushButton(QStringLiteral("&Help"), this);
  fHelp->setObjectName(QStringLiteral("btnHelp"));
  connect(fHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
  // The Help button and F1 open the page of the page shown.
  SetWindowHelpContext(*this, [this] { return HelpContext(); });
  bottom->addWidget(fHelp);
  auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
  closeButton->setObjectName(QStringLiteral("btnClose"));
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  bottom->addWidget(closeButton);

  fLedTimer.setInterval(kLedInterval);
  connect(&fLedTimer, &QTimer::timeout, this, [this] { ledTimerTimer(); });
  fLedTimer.start();
  // Watches for panel objects going away. When the notice concerns the bound panel, the window
  // closes first and then drops its pointer, so that nothing later, such as the name comparison in
  // SetDiagnosticsPanel, reads a panel that is gone.
  fPanelObjectsGo.emplace([this](const TPanelBase* panel) {
    if (!fDiagnosticsPanel || !NoticeConcerns(panel, fDiagnosticsPanel)) return;
    close();
    fDiagnosticsPanel = nullptr;
  });
}

TFormDiagnostics::~TFormDiagnostics() {
  // Deletion after a close is deferred, so a newer window may already have taken over the global
  // pointer. In that case neither the pointer nor the sort hook is this window's to clear.
  if (gFormDiagnostics == this) {
    gFormDiagnostics = nullptr;
    OnDevicesListSorted = nullptr;
  }
}

// Routes the four loop boxes of one page into LoopSelectionChanged. The kind is captured with each
// handler, as it tells which selection array and which refresh belong to the page. Loops count
// from 1.
void TFormDiagnostics::ConnectLoopBoxes(const QString& aPage, TLoopSelectionKind aKind) {
  const TDiagnosticsPage* page = Page(aPage);
  for (int loop = 1; loop <= 4; ++loop)
    page->LoopBox(loop)->OnSelection = [this, aKind](int aLoop, bool aSelection) {
      LoopSelectionChanged(aKind, aLoop, aSelection);
    };
}

// Binds the shared documents to the files of aPanel, which must not be null. Returns the texts of
// failed steps instead of showing them, and each document is tried even when an earlier one
// failed.
QStringList TFormDiagnostics::SetDiagnosticsPanel(TVexoPanel* aPanel) {
  // Compares names, not pointers: another object for the same panel keeps the documents on their
  // files with what they hold in memory. This must be worked out before fDiagnosticsPanel is
  // overwritten, or the names would always match.
  const bool bind = !fDiagnosticsPanel || fDiagnosticsPanel->PanelName() != aPanel->PanelName();
  fDiagnosticsPanel = aPanel;
  const QString name = aPanel->PanelName();
  const TVexoFiles& files = VexoFiles();
  QStringList errors;
  Collect(errors, [&] {
    TLoopProgress& progress = TLoopProgress::Create();
    if (bind) progress.SetFilename(files.DiagLoopProgressFileName(name));
  });
  Collect(errors, [&] {
    TPanelStatus& status = TPanelStatus::Create();
    if (bind) status.SetFileName(files.DiagLoopStatusFileName(name));
  });
  Collect(errors, [&] {
    const QString history = files.DiagDeviceStatusHistory(name);
    // The lookups are loaded on every call, unlike the file name below, which is set only for a
    // panel of another name.
    LoadDeviceStateLookups(history);
    if (bind) DeviceStatusHistoryFile().SetFileName(history);
  });
  Collect(errors, [&] {
    TAnalogStatus& analog = TAnalogStatus::Create();
    if (bind) analog.SetFilename(files.DiagAnalogStatusFileName(name));
  });
  Collect(errors, [&] {
    TMappingError& mapping = TMappingError::Create();
    if (bind) mapping.SetFilename(files.DiagMappingErrorsFileName(name));
  });
  Collect(errors, [&] {
    TMessageCounter& counters = TMessageCounter::Create();
    if (bind) counters.SetFilename(files.DiagMessageCountersFileName(name));
  });
  return errors;
}

TDiagnosticsPage* TFormDiagnostics::Page(const QString& aName) const {
  for (TDiagnosticsPage* page : fPageList)
    if (page->objectName() == aName) return page;
  // Callers that dereference the result rely on passing the name of an existing page.
  return nullptr;
}

std::vector<QPushButton*> TFormDiagnostics::RefreshButtons() const {
  std::vector<QPushButton*> buttons;
  for (const TDiagnosticsPage* page : fPageList)
    if (page->RefreshButton()) buttons.push_back(page->RefreshButton());
  return buttons;
}

// The status LED comes first, then the LEDs of each page. ledTimerTimer goes through this list, so
// a LED left out of it would stay lit once switched on.
std::vector<TALed*> TFormDiagnostics::ActivityLeds() const {
  std::vector<TALed*> leds{fCommStatusLed};
  for (const TDiagnosticsPage* page : fPageList)
    leds.insert(leds.end(), page->Leds().begin(), page->Leds().end());
  return leds;
}

// Gives 0 when the current widget is not a diagnostics page, which includes having no current
// widget.
int TFormDiagnostics::HelpContext() const {
  const auto* page = dynamic_cast<const TDiagnosticsPage*>(fPages->currentWidget());
  return page ? page->Layout().helpContext : 0;
}

// ---- Showing ----

void TFormDiagnostics::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event comes again whenever the window is hidden and shown once more; placing and
  // loading are done for the first one only.
  if (!fShown) {
    fShown = true;
    // Centred on the screen rather than over the main window, at the size it shows with.
    CentreOnScreen(*this);
    FormShow();
  }
}

// Prepares captions and hints, loads the pages under a progress window, and only then takes over
// the session's poll.
void TFormDiagnostics::FormShow() {
  for (int i = 0; i < fPages->count(); ++i)
    fPages->setTabText(i, TranslateString(fPages->tabText(i)));
  UpdateConnectHint();
  // The COM-port hint of Connect tells what to set on the panel first: it shows at once.
  if (!fConnect->toolTip().isEmpty()) {
    auto* noPause = new TNoHintPauseStyle;
    // QWidget::setStyle does not take ownership of the style, so the button is made its parent and
    // deletes it.
    noPause->setParent(fConnect);
    fConnect->setStyle(noPause);
  }
  fAnalogStatus->FormShow();
  // The counters page is shown only when the Diagnostics setting is on; the page object exists
  // either way, so refreshes need no check.
  fPages->setTabVisible(fPages->indexOf(Page(QStringLiteral("tbsAdvancedCounters"))),
                        RegIniObj().Diagnostics());
  ExecuteWithProgress(QStringLiteral("Initializing Diagnostics..."), true,
                      [this] { InitializeDiagnostics(); });
  if (fHost.DiagnosticsSessionManager().ConnectionStatus() == TConnectionStatusType::ctConnected)
    fConnect->setText(QStringLiteral("Disconnect"));
  fPages->setCurrentWidget(Page(QStringLiteral("tbsLoopStatus")));
  StartPolling();
}

// Fills the pages from what the documents already hold, without asking the panel for anything.
// Each collected step may fail alone; the user sees the failures together at the end.
void TFormDiagnostics::InitializeDiagnostics() {
  TPanelBase* current = fHost.Panel();
  setWindowTitle(QStringLiteral("Diagnostics for ") + (current ? current->PanelName() : QString()));
  for (QTreeWidget* list : {fDeviceFaults->List(), fLoopStatus->LoopStatusList(),
                            fDeviceHistory->Devices(), fDeviceHistory->History()})
    fHost.TranslateListview(*list);
  QStringList errors;
  Collect(errors, [this] { fLoopStatus->ReloadLoopStatusList(); });
  Collect(errors, [this] { fLoopStatus->Refresh_LoopProgress(); });
  // Has to come before the device faults and counters are built, because those pages ask through
  // their callbacks which loops are selected.
  UpdateLoopSelections(true);
  Collect(errors, [this] { RebuildDeviceFaults(); });
  Collect(errors, [this] { Refresh_MappingErrors(); });
  Collect(errors, [this] { Refresh_MessageCounters(); });
  Collect(errors, [this] { fAnalogStatus->PrepareCharts(); });
  ReportAll(errors);
}

// ---- Polling ----

void TFormDiagnostics::StartPolling() {
  TVexoPanel* panel = AsVexo(fHost.Panel());
  if (!panel) panel = fDiagnosticsPanel;
  gStatusRefreshRate = panel ? panel->GetRefreshRate() : 0;
  DiagnosticsSession& session = fHost.DiagnosticsSessionManager();
  const int interval = 2 * gStatusRefreshRate;
  session.PanelStatusTimer().setInterval(interval);
  session.SetPanelStatus_UploadType(TPanelStatus_UploadType::ptAll);
  // The seconds are rounded for display only: an interval of 2500 ms reads as 3 sec while the
  // timer keeps 2500.
  fRefreshRate->setText(QStringLiteral("(Refresh Rate: ") +
                        QString::number(qRound(interval / 1000.0)) + QStringLiteral(" sec)"));
}

void TFormDiagnostics::StopPolling() {
  DiagnosticsSession& session = fHost.DiagnosticsSessionManager();
  // Puts back the single rate that StartPolling doubled, for example 10000 ms back to 5000, and
  // below narrows the poll to status only.
  session.PanelStatusTimer().setInterval(gStatusRefreshRate);
  session.SetPanelStatus_UploadType(TPanelStatus_UploadType::ptStatusOnly);
  // A poll or an upload under way keeps its reply handler and runs to its end; its replies
  // then find no window and only reach the documents.
  if (!session.ChainInFlight()) session.ClearDataReadyHandler();
}

// ---- Closing ----

void TFormDiagnostics::closeEvent(QCloseEvent* event) {
  // A close can be asked for again before the deferred deletion happens, for instance by the
  // panel's going. The flag keeps the poll from being reset and the documents from being saved
  // twice.
  if (!fClosed) {
    fClosed = true;
    FormClose();
  }
  QDialog::closeEvent(event);
}

// Saves the three documents that are not written at the end of an upload; mapping errors and
// message counters are saved there instead.
void TFormDiagnostics::FormClose() {
  StopPolling();
  fLedTimer.stop();
  QStringList errors;
  Collect(errors, [] { TPanelStatus::Instance().Save(); });
  Collect(errors, [] { TLoopProgress::Instance().Save(); });
  Collect(errors, [] { TAnalogStatus::Instance().Save(); });
  ReportAll(errors);
}

// ---- Diagnostic upload ----

void TFormDiagnostics::StartDiagnosticUpload() {
  QStringList errors;
  Collect(errors, [] { TMappingError::Instance().ClearXML(); });
  Collect(errors, [] { TMessageCounter::Instance().ClearXML(); });
  if (!errors.isEmpty()) {
    // Without both documents cleared and bound the upload would have nowhere to go.
    ReportAll(errors);
    return;
  }
  // Locks all the pages, Refresh buttons included, so that no second upload can be started from
  // them meanwhile. Connect, Help and Close lie outside the tabs and stay usable.
  fPages->setEnabled(false);
  DiagnosticsSession& session = fHost.DiagnosticsSessionManager();
  session.ShowStatusForm();
  // The end may come after the window closed: the documents and the panel of a complete
  // upload are still saved and the main window's controls enabled; only the pages are no
  // longer there. Whatever happened, the pages take commands again; an upload that did not
  // complete refreshes nothing, so that they keep showing what the last complete one found.
  QPointer<TFormDiagnostics> window(this);
  // The callback must not go through `this`, which may be deleted by then. The host is held by
  // plain pointer and so has to outlive the upload.
  DiagnosticsHost* host = &fHost;
  session.PanelDiagnostic_Upload([window, host](const TOperationRecord& record) {
    if (window) window->fPages->setEnabled(true);
    if (!record.Complete()) return;
    // The stamp is set before the refreshes below, because Refresh_DeviceStatus reads it through
    // uploadedAt to show when the devices were uploaded.
    if (TVexoPanel* panel = host->DiagnosticsSessionManager().DiagnosticPanel())
      deviceUploads().insert(diagnosticFileOf(*panel), DiagnosticNowText());
    host->EnableCommunicationGUI(true);
    QStringList failures;
    // A panel that cannot be saved does not keep the two documents from being saved.
    Collect(failures, [host] {
      if (TVexoPanel* panel = host->DiagnosticsSessionManager().DiagnosticPanel())
        panel->SavePanel();
    });
    Collect(failures, [] { TMappingError::Instance().Save(); });
    Collect(failures, [] { TMessageCounter::Instance().Save(); });
    ReportAll(failures);
    if (!window) return;
    window->Refresh_DeviceStatus();
    window->Refresh_MessageCounters();
    window->Refresh_MappingErrors();
    window->Refresh_DeviceHistory();
  });
  // When the call returns with no connection, the pages are unlocked at once.
  if (session.ConnectionStatus() == TConnectionStatusType::ctDisconnected)
    fPages->setEnabled(true);
}

// ---- Refreshes and LEDs ----

void TFormDiagnostics::LightLeds(const TDiagnosticsPage* aPage) {
  // Only switches on; the next tick of the LED timer switches off, so a LED stays lit for up to
  // about a second.
  for (TALed* led : aPage->Leds()) led->setValue(true);
}

void TFormDiagnostics::LightCommStatusLed() { fCommStatusLed->setValue(true); }

void TFormDiagnostics::Refresh_LoopProgress() { fLoopStatus->Refresh_LoopProgress(); }

void TFormDiagnostics::Refresh_LoopStatus() { fLoopStatus->Refresh_LoopStatus(); }

void TFormDiagnostics::ShowLoopStatusUnchanged(const QString& aLastUpdate) {
  fLoopStatus->ShowLoopStatusUnchanged(aLastUpdate);
}

void TFormDiagnostics::Refresh_AnalogStatus() { fAnalogStatus->Refresh_AnalogStatus(); }
// Lights the page's LEDs to mark new data, then rebuilds the list. The first fill calls
// RebuildDeviceFaults directly, so opening the window lights none of them.
void TFormDiagnostics::Refresh_DeviceStatus() {
  LightLeds(Page(QStringLiteral("tbsDeviceTroubles")));
  QStringList errors;
  Collect(errors, [this] { RebuildDeviceFaults(); });
  ReportAll(errors);
}

// Failures pass to the caller, which collects them. The panel may be null, and then goes to the
// page with an empty upload time.
void TFormDiagnostics::RebuildDeviceFaults() {
  TVexoPanel* panel = fHost.DiagnosticPanel();
  fDeviceFaults->Refresh_DeviceStatus(panel, uploadedAt(panel));
}
void TFormDiagnostics::Refresh_DeviceHistory() {
  LightLeds(Page(QStringLiteral("tbsDeviceHistory")));
  fDeviceHistory->Refresh_DeviceHistory();
}
void TFormDiagnostics::Refresh_MappingErrors() { fMappingErrors->Refresh_MappingErrors(); }
void TFormDiagnostics::Refresh_MessageCounters() { fAdvancedCounters->Refresh_MessageCounters(); }

void TFormDiagnostics::ledTimerTimer() {
  for (TALed* led : ActivityLeds()) led->setValue(false);
}

// ---- Loop selection ----

void TFormDiagnostics::UpdateLoopSelections(bool IsFormShow) {
  std::array<bool, 4> available{true, false, false, false};
  if (IsFormShow) {
    // The page's three entries stand for loops 2 to 4, as loop 1 is always available. Entries
    // true, false, false give true, true, false, false, so the boxes of loops 1 and 2 are shown
    // and ticked.
    for (int i = 0; i < 3; ++i) available[i + 1] = fLoopStatus->LoopsAvailableAtLoad()[i];
  } else {
    const TPanelStatus& status = TPanelStatus::Instance();
    available = {true, status.Loop2Available(), status.Loop3Available(), status.Loop4Available()};
  }
  // Set before the boxes, so that a selection handler run by setChecked already finds the new
  // state of all loops.
  fLoopSelected = fACLoopSelected = fDHLoopSelected = available;
  for (const char* page : {"tbsDeviceTroubles", "tbsAdvancedCounters", "tbsDeviceHistory"})
    for (int loop = 1; loop <= 4; ++loop) {
      TLoopCheckBox* box = Page(QString::fromLatin1(page))->LoopBox(loop);
      box->setVisible(available[loop - 1]);
      box->setChecked(available[loop - 1]);
    }
}

void TFormDiagnostics::LoopSelectionChanged(TLoopSelectionKind aKind, int aLoop,
                                            bool aSelection) {
  // Loops count from 1 and the arrays from 0; anything outside 1 to 4 would index past an array.
  if (aLoop < 1 || aLoop > 4) return;
  // Each kind has its own array and refreshes only its own page, so a loop can be hidden on one
  // page and shown on another.
  switch (aKind) {
    case TLoopSelectionKind::DeviceFaults:
      fLoopSelected[aLoop - 1] = aSelection;
      Refresh_DeviceStatus();
      break;
    case TLoopSelectionKind::AdvancedCounters:
      fACLoopSelected[aLoop - 1] = aSelection;
      Refresh_MessageCounters();
      break;
    case TLoopSelectionKind::DeviceHistory:
      fDHLoopSelected[aLoop - 1] = aSelection;
      Refresh_DeviceHistory();
      break;
  }
}

// ---- Buttons ----

void TFormDiagnostics::btnConnectClick() {
  // The doubled interval is set again after the host has handled the click, so the window's slower
  // poll holds whatever interval the host left.
  fHost.Connect_Disconnect();
  fHost.DiagnosticsSessionManager().PanelStatusTimer().setInterval(2 * gStatusRefreshRate);
}

// Without a selected addressable panel on a COM port the hint is set to empty, which also removes
// one shown earlier.
void TFormDiagnostics::UpdateConnectHint() {
  TVexoPanel* panel = AsVexo(fHost.Panel());
  const bool comPort =
      panel && panel->PropPanel()->Connection_Type() == TConnectionType::ctComPort;
  fConnect->setToolTip(comPort ? QString::fromLatin1(kComPortHint) : QString());
}

// Works the hint out again as the pointer arrives, since the selected panel or its connection type
// may have changed since the window opened. The event itself is not consumed and goes on to the
// button.
bool TFormDiagnostics::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fConnect && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
    UpdateConnectHint();
  return QDialog::eventFilter(watched, event);
}

void TFormDiagnostics::btnHelpClick() { OpenWindowHelp(*this); }
