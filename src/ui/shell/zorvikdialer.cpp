// The dialer commands of the conventional panels: each hands an operation to the conventional
// link and dials; the link's events come back as window messages, whose handlers reload the
// panel after a read, show the reports of an upload and rebuild the tree after a write.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

#include "comm/conventional/communication.h"
#include "comm/conventional/convpanellink.h"
#include "comm/session/vexosessionmanager.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/quenbyerror.h"
#include "foundation/files/savestring.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/base/panelbase.h"
#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/createconvpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/properties/conv/propcomport.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/conv/propstatus.h"
#include "model/properties/userhold.h"
#include "ui/commwindows/formcommunication.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/comportform.h"
#include "ui/shell/messagetable.h"
#include "ui/shell/projecttree.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/panelobjectsnotice.h"
#include "ui/widgets/windowplacement.h"
#include "wire/modem/modemline.h"

namespace {

// The communication window stays on top of the main window: the first time it shows it goes
// below the main window's menu bar, at the right of the client area; afterwards it stays where
// the user left it. Every time, it is brought whole inside the screen's available area.
void showCommunicationWindow(QWidget& window, QMainWindow& main) {
  QRect area = AvailableScreenArea(&main);
  if (!window.testAttribute(Qt::WA_Moved)) {
    const QWidget* client = main.centralWidget() ? main.centralWidget() : &main;
    const QPoint corner = client->mapToGlobal(QPoint(client->width(), 0));
    window.move(corner.x() - window.frameGeometry().width() - 8, corner.y() + 8);
    if (main.menuBar()->isVisible())
      area.setTop(qMax(area.top(), main.menuBar()->mapToGlobal(QPoint(0, 0)).y() +
                                       main.menuBar()->height()));
  }
  KeepInside(window, area);
  window.show();
}


// What a dialer command does around the common start.
enum class Before { Nothing, SaveOriginal, SensitivityFilter, StatusFilter };
enum class After { Nothing, ReadDone, WriteDone, Upload };

struct DialerCommand {
  // The items of the Communication menu and of the front page's pop-up that run it.
  const char* items[7];
  quint8 code;
  bool modemLight;
  Before before;
  After after;
  int uploadMessage;  // posted when the link's upload ends (After::Upload)
};

// clang-format off
const DialerCommand kDialerCommands[] = {
    {{"mnuReadPanelDialer", "PopUpReadPanel"}, 3, true, Before::SaveOriginal, After::ReadDone, 0},
    {{"mnuWritePanelDialer", "PopUpWritePanel"}, 2, true, Before::Nothing, After::WriteDone, 0},
    {{"mnuChangeAccessCode", "PopUpChangePasscode"}, 4, true, Before::Nothing, After::Nothing, 0},
    {{"mnuReadPanelStatus", "PopUpReadPanelStatus"}, 0x81, true, Before::Nothing, After::Upload,
     WM_CONV_STATUS_REPORT_DONE},
    {{"mnuReadPanelHistory", "PopUpReadPanelHistory"}, 0x82, true, Before::Nothing, After::Upload,
     WM_CONV_HISTORY_DONE},
    {{"mnuReadAddrAnalogSystemStatus"}, 0x93, false, Before::Nothing, After::Upload,
     WM_CONV_ANALOG_STATUS_DONE},
    {{"mnuSensitivityAll", "mnuSensitivityDirty20", "mnuSensitivityDirty80"}, 0x92, false,
     Before::SensitivityFilter, After::Upload, WM_CONV_SENSITIVITY_DONE},
    {{"mnuDeviceStatusAll", "mnuDeviceStatusActive", "mnuDeviceStatusAlarm",
      "mnuDeviceStatusSupervisory", "mnuDeviceStatusTrouble", "mnuDeviceStatusDisabled",
      "mnuDeviceStatusOther"}, 0x91, false, Before::StatusFilter, After::Upload,
     WM_CONV_DEVICE_STATUS_DONE},
    {{"mnuReadWalkTest"}, 0x90, false, Before::Nothing, After::Upload, WM_CONV_WALKTEST_DONE},
};
// clang-format on

// The PANEL and remote-module objects of a conventional panel; nullptr for another panel.
struct ConvObjects {
  TPropBase* panel = nullptr;
  TPropRemoteModule* modules = nullptr;
};

ConvObjects convObjects(TPanelBase* panel) {
  if (auto* brell = dynamic_cast<TConvPanel*>(panel))
    return {brell->PropPanel(), brell->PropRemoteModule()};
  if (auto* korr = dynamic_cast<TKorrPanel*>(panel))
    return {korr->PropPanel(), korr->PropRemoteModule()};
  return {};
}

// The values every command brings from the panel (the panel check) and a read keeps whatever
// the user answers: the panel's versions and its remote modules.
const char* const kKeptPanelValues[] = {"Version", "Revision_Level", "Dialer_Version"};

using Values = std::vector<std::pair<QString, QString>>;

Values panelVersions(const ConvObjects& objects) {
  Values versions;
  if (objects.panel)
    for (const char* name : kKeptPanelValues)
      versions.emplace_back(QLatin1String(name), objects.panel->GetPropValue(QLatin1String(name)));
  return versions;
}

Values remoteModules(const ConvObjects& objects) {
  Values modules;
  if (objects.modules)
    for (const QString& name : objects.modules->GetAllPropNames())
      modules.emplace_back(name, objects.modules->GetPropValue(name));
  return modules;
}

void putValues(TPropBase* object, const Values& values) {
  if (!object) return;
  for (const auto& [name, value] : values)
    if (object->GetPropValue(name) != value) object->SetPropValue(name, value);
}

// Puts the project's configuration of panel `name` back as it was before a read; a failure
// is told.
void RestoreOriginalPanelFile(const QString& name) {
  const QString panelFile = VexoFiles().PanelFileName(name);
  QFile original(VexoFiles().OrigPanelFileName(name));
  QString reason;
  if (!original.open(QIODevice::ReadOnly))
    reason = original.errorString();
  else
    SaveStringToFile(panelFile, original.readAll(), &reason);
  if (!reason.isEmpty())
    prompt().error(TranslateString(QStringLiteral("Cannot save file: ")) + panelFile + ": " +
                   reason);
}

}  // namespace

void TFormZorvik::SetUpDialerCommands() {
  for (int row = 0; row < int(std::size(kDialerCommands)); ++row)
    for (const char* item : kDialerCommands[row].items) {
      if (!item) break;
      const QString name = QLatin1String(item);
      Handle(name, [this, row, name] {
        const QAction* action = Item(name);
        try {
          RunDialerMenuCommand(row, action ? action->data().toInt() : 0);
        } catch (const std::exception& error) {
          prompt().error(ExceptionText(error));
        }
      });
    }
  for (const char* item : {"mnuComPort", "PopUpComPort"})
    Handle(QLatin1String(item), [this] { mnuComPortClick(); });
  for (const char* item : {"mnuHangUp", "PopUpHangUp"})
    Handle(QLatin1String(item), [this] { mnuHangUpClick(); });
  InstallDialerMessages();
}

bool TFormZorvik::RunDialerCommand(quint8 Command) {
  if (!fPanel || !fCommunication || !fFormCommunication || !fPropComPort) return false;
  // A Brell panel is always dialled through the modem; the user's choice of a direct cable
  // stays as it is for the panels that use it, so each command gets its own connection.
  fCommunication->ModemOnly =
      fPanelLink && fPanelLink->PanelFamily() == ConvLinkPanel::Family::Brell;
  if (!fCommunication->PhoneNumExists() && !fCommunication->DirectMode()) {
    prompt().information(TranslateString(QStringLiteral("Please enter phone number")));
    return false;
  }
  fCommunication->OnUpdate = [this](QObject*) { fMessageTable->Post(WM_CONV_READ_DONE); };
  // What the link writes for the command (status, history, the panel) goes to the project it
  // was started in, or nowhere.
  fCommunication->OwnProjectStays = [this, home = fPanelBeforeCommand.home] {
    return StillHome(home, home.panel);
  };
  // Handled once the link's own handling has returned: the panel document is put back.
  fCommunication->OnFail = [this](QObject*) {
    QTimer::singleShot(0, this, [this] { ConvOperationFailed(); });
  };
  // A command that ends with no result to show (a passcode change) ends here.
  fCommunication->OnDone = [this](QObject*) {
    QTimer::singleShot(0, this, [this] { ConvOperationDone(); });
  };
  fFormCommunication->SetCommand(Command);
  fObjectInspectorDock->hide();
  showCommunicationWindow(*fFormCommunication, *this);
  fFormCommunication->Dial();
  return true;
}

void TFormZorvik::RunDialerMenuCommand(int row, int tag) {
  const DialerCommand& command = kDialerCommands[row];
  // A panel kept aside for an operation that has ended lets the link go to the panel shown.
  ReleasePanelUnderOperation();
  if (!fPanel || !fCommunication) return;
  if (command.modemLight) TimerModemLight->start();
  switch (command.before) {
    case Before::SaveOriginal:
      if (!fPanel->SavePanelAs(VexoFiles().OrigPanelFileName(fPanel->GetPanelName()))) {
        if (command.modemLight) StopModemLight();
        throw QuenbyError(TranslateString(QStringLiteral("Cannot save file: ")) +
                          VexoFiles().OrigPanelFileName(fPanel->GetPanelName()));
      }
      break;
    case Before::SensitivityFilter: fCommunication->DeviceSensitivity = quint8(tag); break;
    case Before::StatusFilter: fCommunication->DeviceStatus = quint8(tag); break;
    case Before::Nothing: break;
  }
  // What the panel held when the command started: a read that fails puts it back, and a
  // command whose project was left meanwhile tells from it which panel it was for.
  const bool read = command.before == Before::SaveOriginal;
  const ConvObjects objects = convObjects(fPanel.get());
  fPanelBeforeCommand = {fPanel->GetPanelName(),
                         fPanel->DocumentBytes(),
                         VexoFiles().PanelFileName(fPanel->GetPanelName()),
                         read,
                         CurrentProjectName,
                         HomeFor(fPanel->GetPanelName()),
                         panelVersions(objects),
                         remoteModules(objects)};
  // A read that does not start leaves no copy of the project's panel behind it.
  const auto dropOriginal = [this, read, name = fPanel->GetPanelName()] {
    if (read) QFile::remove(VexoFiles().OrigPanelFileName(name));
  };
  if (read) {
    try {
      SetReadCopyAside();
    } catch (...) {
      if (command.modemLight) StopModemLight();
      fPanelBeforeCommand = {};
      dropOriginal();
      throw;
    }
  }
  if (!RunDialerCommand(command.code)) {
    // Nothing was dialled: no call lights the modem and no copy waits for a read.
    if (command.modemLight) StopModemLight();
    if (read) DropPanelUnderOperation();
    dropOriginal();
    LockInspectorDuringRead();
    return;
  }
  fModemLightOnCable = command.modemLight && fCommunication->DirectMode();
  LockInspectorDuringRead();
  switch (command.after) {
    case After::ReadDone:
      fCommunication->OnUpdate = [this](QObject*) { fMessageTable->Post(WM_CONV_READ_DONE); };
      break;
    case After::WriteDone:
      fCommunication->OnUpLoad = nullptr;
      fCommunication->OnUpdate = nullptr;
      // The tree is rebuilt once the link's event has returned: the rebuild frees the panel
      // the link is still serving.
      fCommunication->OnDownLoad = [this](QObject*) {
        QTimer::singleShot(0, this, [this] { OnConvPanelDownLoad(); });
      };
      break;
    case After::Upload:
      fCommunication->OnUpLoad = [this, message = command.uploadMessage](QObject*) {
        fMessageTable->Post(message);
      };
      break;
    case After::Nothing: break;
  }
}

namespace {

// The operation last started writes to the panel: stopped half-way, it leaves the panel
// holding part of the new configuration and part of the old.
bool WritesToPanel(const TCommunication& link) {
  const quint8 code = link.Command();
  return code == ConvOperation::WritePanelAndDialer || code == ConvOperation::WriteDialer ||
         code == ConvOperation::WritePanelBlock || code == ConvOperation::ChangePasscode;
}

// The longest the exit waits for the modem to put its call on-hook.
constexpr int kExitHangUpBoundMs = 8000;

// Stopping a write leaves the panel holding part of the new configuration and part of the
// old: the user is told before choosing, whichever kind of panel it is.
const char* const kStopWriteAndExit =
    "The panel is being written. Stopping now leaves it half-written, and it must be written "
    "again. Stop it and exit?";

}  // namespace

void TFormZorvik::closeEvent(QCloseEvent* event) {
  if (fCommunication && fCommunication->OperationRunning()) {
    const QString question =
        WritesToPanel(*fCommunication)
            ? QString::fromLatin1(kStopWriteAndExit)
            : QStringLiteral("An operation with the panel is under way. Stop it and exit?");
    if (!prompt().confirm(TranslateString(question))) {
      event->ignore();
      return;
    }
    StopModemLight();
    const bool unfinished = fCommunication->OperationOpen();
    fCommunication->StopOperation();
    TakeBackPanelUnderOperation();
    // A command stopped half-way brought nothing the user agreed to take: the project keeps
    // its panel as it was before the command, which the exit then saves.
    if (unfinished) RestorePanelBeforeCommand();
  }
  if (TransferUnderWay()) {
    if (!prompt().confirm(TranslateString(
            fOwnOperation == OwnOperation::Write
                ? QString::fromLatin1(kStopWriteAndExit)
                : QStringLiteral("A read or write with the panel is under way. Stop it and "
                                 "exit?")))) {
      event->ignore();
      return;
    }
    // The session lets go of the panels first, so that nothing arriving later reaches them; a
    // read stopped half-way brought nothing the user agreed to take, and the exit saves the read
    // panel as its file held it.
    SessionManager()->ReleasePanels();
    if (fOwnOperation == OwnOperation::Read || fOwnOperation == OwnOperation::DifferenceRead)
      RestoreActualPanelAfterFailedRead();
  }
  // Only once every question was answered Yes: a No leaves the call up as it was.
  ReleaseModemCallBeforeExit();
  fExiting = true;
  // Every window that holds panel objects closes as its own Close closes it, keeping what it
  // holds, before the windows are hidden and the exit saves and frees the panels.
  PanelObjectsNotice::Send(nullptr);
  // Exit ends the program whatever windows are open: a window left on screen (the
  // communication windows, which stay on top) would keep it running, and polling the panel,
  // without its main window.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible()) window->hide();
  QMainWindow::closeEvent(event);
  // An operation stopped above still has steps posted that show a window again (the
  // Communication Status window's log of the disconnect): the program would wait behind it,
  // unsaved, for its Close. Exit ends the program's loop itself, which then saves.
  if (event->isAccepted() && ExitProgram) ExitProgram();
}

void TFormZorvik::ReleaseModemCallBeforeExit() {
  // A call left up (a status read ends without hanging up) is ended as Hang Up ends it, the
  // panel asked to end its session first, and the program waits for the modem to go on-hook:
  // the telephone line is not left held by a program that has gone.
  if (!fCommunication || fCommunication->DirectMode()) return;
  ModemLine* modem = fCommunication->TapiDevice();
  if (!modem || modem->state() == ModemLine::State::Idle) return;
  fCommunication->TerminateAndHangUp();
  QElapsedTimer waited;
  waited.start();
  while (modem->state() != ModemLine::State::Idle && waited.elapsed() < kExitHangUpBoundMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}

void TFormZorvik::mnuComPortClick() {
  if (!fPropComPort) return;
  TFormComport dialog(*fPropComPort, this);
  dialog.exec();
}

void TFormZorvik::mnuHangUpClick() {
  StopModemLight();
  // An operation cut here fails, and its failure shows the panel again; otherwise the panel
  // shows again here, with the inspector put away for the call.
  const bool cut = fCommunication && fCommunication->OperationOpen();
  const bool writeCut = cut && WritesToPanel(*fCommunication);
  if (fFormCommunication) {
    fFormCommunication->HangUp();
    fFormCommunication->hide();
  }
  if (!cut) ShowSelectedNode();
  // As the exit's question says: a write stopped half-way leaves the panel half-written.
  if (writeCut)
    prompt().warning(TranslateString(QStringLiteral(
        "The write was stopped: the panel is left half-written, and it must be written "
        "again.")));
}

// ---- The link's events ----

void TFormZorvik::OnConvStatusUpdate(QObject*, ConvLinkStatus*) {
  fMessageTable->Post(WM_CONV_STATUS);
}

void TFormZorvik::InstallDialerMessages() {
  fMessageTable->Install(WM_CONV_AUTOANSWER, [this](const WindowMessageEvent&) {
    if (fCommunication) fCommunication->AutoAnswer();
  });
  fMessageTable->Install(WM_CONV_HANGUP, [this](const WindowMessageEvent&) {
    if (fCommunication) fCommunication->HangUp();
    // The call is over: the modem's light goes out with it.
    StopModemLight();
  });
  fMessageTable->Install(WM_CONV_READ_DONE,
                         [this](const WindowMessageEvent&) { ReloadAfterConventionalRead(); });
  fMessageTable->Install(WM_CONV_HISTORY_DONE, [this](const WindowMessageEvent&) {
    ConvUploadReportDone(&TFormZorvik::ShowPanelHistoryReport);
  });
  fMessageTable->Install(WM_CONV_STATUS_REPORT_DONE, [this](const WindowMessageEvent&) {
    ConvUploadReportDone(&TFormZorvik::ShowPanelStatusReport);
  });
  // The analog status, device status, sensitivity and walk-test reads end here: their data is
  // in the link's files and shows only when the user opens the matching report.
}

void TFormZorvik::ConvOperationDone() {
  if (!PanelUnderOperationStays()) return;
  // A panel kept aside for the command is saved and let go: the link serves the panel shown.
  ReleasePanelUnderOperation();
  // The inspector went away for the call only.
  if (fObjectInspector->Prop()) ShowObjectInspector();
}

void TFormZorvik::ConvUploadReportDone(void (TFormZorvik::*report)()) {
  if (fCommunication) fCommunication->OnUpLoad = nullptr;
  // The report is of the panel the upload was for; the panel shown meanwhile comes back after.
  const bool otherShown = fPanelUnderOperation != nullptr;
  if (!TakeBackPanelAtOperationEnd()) return;
  if (fFormCommunication) fFormCommunication->hide();
  fObjectInspectorDock->hide();
  (this->*report)();
  showMaximized();
  // The inspector went away for the call only.
  if (fObjectInspector->Prop()) ShowObjectInspector();
  update();
  if (otherShown) ShowSelectedNode();
  if (fFormCommunication) showCommunicationWindow(*fFormCommunication, *this);
}

void TFormZorvik::SetReadCopyAside() {
  // The read fills a copy of the panel as the panel answers; the panel shown keeps the
  // project's values until the read ends and the user takes its values or not.
  std::unique_ptr<TPanelBase> copy = CreateConvPanel(fPanel->Panel_Type());
  const QString file = VexoFiles().PanelFileName(fPanel->GetPanelName());
  if (!copy || !copy->OpenPanel(file) || !copy->RestoreDocument(fPanel->DocumentBytes()))
    throw QuenbyError(TranslateString(QStringLiteral("Cannot open panel: ")) + file);
  copy->Initialize();
  copy->SetPanelName(fPanel->GetPanelName());
  InstallConvPanelHandlers(copy.get());
  copy->EnableUpdate(false);
  fPanelUnderOperation = std::move(copy);
  fLinkUnderOperation = std::make_unique<ConvPanelLink>(fPanelUnderOperation.get());
  fReadIntoCopy = true;
  if (fCommunication) fLinkUnderOperation->Attach(*fCommunication);
  if (fFormCommunication) fFormCommunication->SetPanel(fLinkUnderOperation.get());
}

bool TFormZorvik::ShownPanelBeingRead() const {
  return fReadIntoCopy && fPanel && IsPanelOfLastCommand(fPanel->GetPanelName());
}

void TFormZorvik::PutBackReportedValues(TPanelBase* panel, const PanelCopy& kept) {
  if (!panel || panel->GetPanelName() != kept.panelName) return;
  const ConvObjects objects = convObjects(panel);
  // What goes back is what the panel reported, whoever is logged on.
  const TUserHold::ProgramRecord putBack(TProgramRecord::FailedCommandPutBack,
                                         panel->DocumentFileName());
  putValues(objects.panel, kept.versions);
  putValues(objects.modules, kept.modules);
}

void TFormZorvik::LockInspectorDuringRead() {
  const QTreeWidgetItem* node = fcTVProject ? fcTVProject->currentItem() : nullptr;
  const bool locked = ShownPanelBeingRead() && node && NodeKind(node) > projecttree::kSiteKind;
  fObjectInspector->setReadOnly(locked);
  if (fObjectInspectorDock)
    fObjectInspectorDock->setWindowTitle(
        locked ? TranslateString(QStringLiteral("Properties (read-only while the panel is read)"))
               : QStringLiteral("Properties"));
}

bool TFormZorvik::RestorePanelBeforeCommand() {
  const PanelCopy kept = std::exchange(fPanelBeforeCommand, {});
  // Another command brought only what the panel reports at its start: that goes back, and
  // what the user changed while it ran stays.
  if (!kept.read) {
    PutBackReportedValues(fPanel.get(), kept);
    return false;
  }
  if (!fPanel || kept.document.isEmpty() || fPanel->GetPanelName() != kept.panelName)
    return false;
  PanelObjectsGo(fPanel.get());
  if (std::unique_ptr<TPanelBase> fresh = ReadPanelRestored(*fPanel, kept.document))
    ShowConvPanelMadeAnew(std::move(fresh));
  else
    KeepDocumentBeforeRead(*fPanel, kept.document);
  return true;
}

void TFormZorvik::ConvOperationFailed() {
  // No call is up after a failure: the modem's light goes out.
  StopModemLight();
  LockInspectorDuringRead();
  if (!PanelUnderOperationStays()) return;
  // Another panel is shown meanwhile: it stays shown as it is, with whatever session it has
  // (an addressable panel's connect is what hung the call up). The command's panel, kept
  // aside, gets back what the command had brought into it, is saved and let go unshown.
  if (fPanelUnderOperation && !ShownPanelBeingRead()) {
    PutBackPanelUnderOperation();
    if (fObjectInspector->Prop()) ShowObjectInspector();
    return;
  }
  TakeBackPanelUnderOperation();
  if (RestorePanelBeforeCommand()) ShowConvPeripherals();
  // The node shown before the command comes back with the project's values, in the
  // inspector, which went away for the call only.
  ShowSelectedNode();
}

QString TFormZorvik::OperationNotKeptReason() const {
  const PanelCopy& kept = fPanelBeforeCommand;
  if (fExiting || kept.file.isEmpty() || IsPanelOfLastCommand(kept.panelName)) return {};
  const bool sameFile = fProjectOpen && VexoFiles().PanelFileName(kept.panelName) == kept.file;
  const char* why = !fProjectOpen ? "the project was closed"
                    : sameFile    ? "the project was replaced (imported or opened again)"
                    : CurrentProjectName != kept.project ? "another project was opened"
                                                         : "the project was saved as another version";
  const QString reason = TranslateString(QLatin1String(why));
  if (kept.read)
    return TranslateString(QStringLiteral("The values read from panel \"%1\" were not taken "
                                          "into the project: %2 before the read ended."))
        .arg(kept.panelName, reason);
  return TranslateString(QStringLiteral("Nothing of the command with panel \"%1\" was saved: %2 "
                                        "before it ended."))
      .arg(kept.panelName, reason);
}

void TFormZorvik::ReloadAfterConventionalRead() {
  // The read was for the panel it was started with, whichever is shown now; a read whose
  // project was left is not taken in, and the user is told so rather than left to think it was.
  if (!TakeBackPanelAtOperationEnd()) return;
  if (!fPanel || fPanel->GetPanelName() != fPanelBeforeCommand.panelName) return;
  const ConvObjects objects = convObjects(fPanel.get());
  if (!objects.panel) return;
  if (fFormCommunication) fFormCommunication->hide();
  fObjectInspectorDock->hide();
  // What the read brought and the project keeps in any case.
  const Values kept = remoteModules(objects);
  const Values versions = panelVersions(objects);

  SavePanels(false);
  ShowPanelDifferenceReport();
  const QString name = fPanel->GetPanelName();
  const QString panelFile = VexoFiles().PanelFileName(name);
  // A user who may not change the project is not asked: the project keeps its own data.
  const bool takeIn = ValuesEditable(ControlContext());
  bool takenIn = false;
  if (!takeIn ||
      !prompt().confirm(TranslateString(QStringLiteral("Overwrite CU data with panel data?"))))
    RestoreOriginalPanelFile(name);
  else
    takenIn = true;
  PanelObjectsGo(fPanel.get());
  ReopenShownConvPanel(panelFile);
  const ConvObjects reopened = convObjects(fPanel.get());
  if (takeIn) {
    putValues(reopened.modules, kept);
    putValues(reopened.panel, versions);
  }
  // What the read brought that a setting cannot take is put back, and said, as on opening.
  if (takenIn) PutBackStoredValues(*fPanel, name);
  ShowConvPeripherals();
  showMaximized();
  // The node shown before the read comes back with the objects read, in the inspector.
  ShowSelectedNode();
  update();
  if (fFormCommunication) showCommunicationWindow(*fFormCommunication, *this);
  // The node shown may be one outside the panel, which is then let go.
  if (fPanel) fPanel->EnableUpdate(true);
}

namespace {

// A panel like `like` made anew from its file, and from `document` when one is given: a value
// a read put into one of the objects, where the file's text (an empty number or name) leaves
// an object's own value as it is, is in none of the new objects. Null, with the reason, if the
// panel cannot be made.
std::unique_ptr<TPanelBase> ConvPanelMadeAnew(TPanelBase& like, const QString& panelFile,
                                              const QByteArray& document, QString* reason) {
  std::unique_ptr<TPanelBase> fresh = CreateConvPanel(like.Panel_Type());
  if (!fresh || !fresh->OpenPanel(panelFile) ||
      (!document.isEmpty() && !fresh->RestoreDocument(document))) {
    *reason = fresh ? fresh->GetLastError() : like.GetLastError();
    return nullptr;
  }
  fresh->Initialize();
  fresh->SetPanelName(like.GetPanelName());
  return fresh;
}

}  // namespace

void TFormZorvik::ReopenShownConvPanel(const QString& panelFile) {
  QString reason;
  std::unique_ptr<TPanelBase> fresh = ConvPanelMadeAnew(*fPanel, panelFile, {}, &reason);
  if (!fresh) {
    prompt().error(reason);
    if (!fPanel->OpenPanel(panelFile)) prompt().error(fPanel->GetLastError());
    return;
  }
  ShowConvPanelMadeAnew(std::move(fresh));
}

void TFormZorvik::ShowConvPanelMadeAnew(std::unique_ptr<TPanelBase> fresh) {
  InstallConvPanelHandlers(fresh.get());
  if (TPropBanner* banner = fPanel->PropBanner()) banner->OnUpdateLCD = nullptr;
  fPanel = std::move(fresh);
  HandPanelToCommunication();
  ShowPanelBanner();
}

void TFormZorvik::KeepDocumentBeforeRead(TPanelBase& panel, const QByteArray& document) {
  // The panel could not be made anew: the read's objects take the document back, as near the
  // project as they come.
  panel.RestoreDocument(document);
  panel.EnableUpdate(true);
}

std::unique_ptr<TPanelBase> TFormZorvik::ReadPanelRestored(TPanelBase& panel,
                                                     const QByteArray& document) {
  // The objects the read filled are not reused: the panel is made anew from the document.
  QString reason;
  std::unique_ptr<TPanelBase> fresh = ConvPanelMadeAnew(
      panel, VexoFiles().PanelFileName(panel.GetPanelName()), document, &reason);
  if (!fresh) {
    prompt().error(TranslateString(QStringLiteral("Cannot restore the panel: ")) + reason);
    return nullptr;
  }
  fresh->EnableUpdate(true);
  return fresh;
}

void TFormZorvik::OnConvPanelDownLoad() {
  if (!TakeBackPanelAtOperationEnd()) return;
  const QString name = fPanel ? fPanel->GetPanelName() : QString();
  BuildProjectTree(CurrentProjectName);
  // The rebuild ends with the root selected: the written panel's node is selected again.
  for (QTreeWidgetItem* node :
       fcTVProject->findItems(name, Qt::MatchExactly | Qt::MatchRecursive)) {
    if (!IsPanelKind(NodeKind(node))) continue;
    fcTVProject->setCurrentItem(node);
    break;
  }
  if (pcPanel) pcPanel->setVisible(true);
}
