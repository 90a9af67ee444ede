// Reading the configuration of an addressable panel into the project and writing the
// project's configuration to the panel: the checks before a write, the files and questions
// after a read, the tool windows around both, the session's window messages, and the project
// validation alone.
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

#include "comm/session/sessionlinkpanel.h"
#include "comm/session/vexosessionmanager.h"
#include "diagnostics/mapping/mappingfunctions.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/base/panelbase.h"
#include "model/panels/vexo/readconfiguration.h"
#include "model/panels/vexo/validateproject.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/userhold.h"
#include "model/properties/project/propproject.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexopanel.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/editors/baserelationform.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/widgets/webhelpform.h"
#include "ui/shell/messagetable.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/waitcursor.h"
#include "wire/vexo/vexobasecommunication.h"

namespace {

// The texts of one list of release-circuit findings, in list order.
QString relTexts(const std::vector<std::unique_ptr<TRELError>>& errors) {
  QString text;
  for (const auto& error : errors) text += error->m_strErrorMsg;
  return text;
}

}  // namespace

// ---- The session's window messages ----

void TFormZorvik::InstallSessionMessages() {
  fMessageTable->Install(WM_SESSION_AUTOANSWER, [this](const WindowMessageEvent&) {
    if (SessionManager()) SessionManager()->AutoAnswer();
  });
  fMessageTable->Install(WM_SESSION_READ_DISCONNECT, [this](const WindowMessageEvent&) {
    if (!SessionManager()) return;
    DisconnectFromPanel([manager = SessionManager()](QObject* sender) {
      manager->OnCUDisconnectFromPanelReady(sender);
    });
  });
  fMessageTable->Install(WM_SESSION_DISCONNECT, [this](const WindowMessageEvent&) {
    if (!SessionManager()) return;
    DisconnectFromPanel([manager = SessionManager()](QObject* sender) {
      manager->OnCDDisconnectFromPanelReady(sender);
    });
  });
  // A reply posted before its link was released finds no link and is dropped.
  fMessageTable->Install(WM_SESSION_PACKET, [](const WindowMessageEvent&) {
    if (TVexoBaseCommunication* link = CurrentVexoLink()) link->ProcessPacket();
  });
  fMessageTable->Install(WM_SESSION_HANGUP, [this](const WindowMessageEvent&) {
    if (SessionManager()) SessionManager()->HangUp();
    fModemLightOnCable = false;
    TimerModemLight->start();
  });
  fMessageTable->Install(WM_OPERATION_ENDED,
                         [this](const WindowMessageEvent&) { AddressableOperationEnded(); });
}

// ---- The end of an operation ----

void TFormZorvik::StartOwnOperation(OwnOperation operation, int reportRow) {
  fOwnOperation = operation;
  fOwnReport = reportRow;
}

void TFormZorvik::OperationEnded(const TOperationRecord& record) {
  // Handled from the message loop: the session is still inside its own step here, and the
  // disconnect it posted for a session it opened by itself goes first.
  fEndedOperations.push_back(record);
  fMessageTable->Post(WM_OPERATION_ENDED);
}

void TFormZorvik::AddressableOperationEnded() {
  if (fEndedOperations.empty()) return;
  const TOperationRecord record = fEndedOperations.front();
  fEndedOperations.pop_front();
  using O = TSessionOperation;
  const auto started = [&] {
    switch (fOwnOperation) {
      case OwnOperation::Read:
      case OwnOperation::DifferenceRead: return record.operation == O::Configuration_Upload;
      case OwnOperation::Write: return record.operation == O::Configuration_Download;
      case OwnOperation::Report:
        return record.operation == O::History_Report || record.operation == O::WalkTest_Report ||
               record.operation == O::DeviceStatus_Report ||
               record.operation == O::DeviceSensitivity_Report;
      case OwnOperation::None: return false;
    }
    return false;
  };
  // The diagnostics window's refresh ends here too, in that window; the map's upload ends in
  // its own window.
  const bool diagnostics =
      record.operation == O::PanelDiagnostic_Upload && fDiagnosticUploadEnded;
  if (!diagnostics && !started()) return;
  const OwnOperation own =
      diagnostics ? OwnOperation::None : std::exchange(fOwnOperation, OwnOperation::None);
  const int reportRow = diagnostics ? -1 : std::exchange(fOwnReport, -1);
  // Cut or refused, the operation says why once: in a box of its own unless one said it as
  // it happened.
  const bool failed = record.outcome == TOperationOutcome::Cut ||
                      record.outcome == TOperationOutcome::Refused;
  if (failed && !record.told && !record.reason.isEmpty()) PostInfoMessage(record.reason);
  // A cancelled operation's log says so last, not a disconnect still under way.
  if (record.outcome == TOperationOutcome::Cancelled) {
    TCommStatusForm* statusForm = GetCommStatusForm();
    statusForm->SetWarning();
    statusForm->AppendLine(
        TranslateString(QStringLiteral("Cancelled: nothing more was sent or taken in.")));
    statusForm->SetDefaults();
  }
  if (diagnostics) {
    DiagnosticUploadEnded(record);
    return;
  }
  switch (own) {
    case OwnOperation::Write: ConfigurationWriteEnded(record); break;
    case OwnOperation::Read: ConfigurationReadEnded(record); break;
    case OwnOperation::DifferenceRead: DifferenceReadEnded(record); break;
    case OwnOperation::Report: SessionReportEnded(reportRow, record); break;
    case OwnOperation::None: break;
  }
}

// ---- Tool windows ----

bool TFormZorvik::TransferHoldsToolWindows() const {
  return fOwnOperation == OwnOperation::Read || fOwnOperation == OwnOperation::Write ||
         fOwnOperation == OwnOperation::DifferenceRead;
}

void TFormZorvik::HideToolWindows() {
  // A read or write under way put the panes away already and gives them back at its end: a
  // window opened meanwhile (a report preview) keeps what they were before it, not "hidden".
  const bool held = TransferHoldsToolWindows();
  QWidget* help = fObjectInspector->FormWebHelp;
  if (!held) {
    fInspectorWasVisible = fObjectInspectorDock->isVisible();
    fEventNotificationWasVisible = fEventNotification && fEventNotification->isVisible();
    // The inspector's help floats in a window of its own unless docked; docked, it goes with
    // the inspector or the tree.
    fFloatingHelpWasVisible = help->isWindow() && help->isVisible();
  }
  TCommStatusForm* statusForm = GetCommStatusForm();
  fStatusFormWasVisible = statusForm->isVisible();
  fObjectInspectorDock->hide();
  if (fEventNotification) fEventNotification->hide();
  statusForm->hide();
  if (help->isWindow()) help->hide();
}

void TFormZorvik::RestoreToolWindows() {
  if (!TransferHoldsToolWindows()) {
    QWidget* help = fObjectInspector->FormWebHelp;
    if (help->isWindow() && fFloatingHelpWasVisible) help->show();
    fObjectInspectorDock->setVisible(fInspectorWasVisible);
    if (fEventNotification) fEventNotification->setVisible(fEventNotificationWasVisible);
  }
  if (fStatusFormWasVisible)
    ShowStatusLogAgain();
  else
    GetCommStatusForm()->hide();
}

void TFormZorvik::ShowRELErrors(const TRELErrors& errorsREL) {
  if (!errorsREL.m_listNoCoorelation.empty())
    prompt().warning(
        relTexts(errorsREL.m_listNoCoorelation) + QStringLiteral("\r\n") +
        TranslateString(QStringLiteral(
            "Each REL pre-release circuit should be properly configured in correlations.\r\n"
            "Please refer to Releasing Modules topics in the Help System for more details.")));
  if (!errorsREL.m_listCoorelationWrong.empty())
    prompt().error(
        relTexts(errorsREL.m_listCoorelationWrong) + QStringLiteral("\r\n") +
        TranslateString(QStringLiteral(
            "Each REL pre-release circuit in a correlation must be a member of a\r\n"
            " correlation that has a Reset-Restore input.\r\n"
            "Please refer to Releasing Modules topics in the Help System for more details.")));
}

// ---- Write ----

void TFormZorvik::btnWriteToPanelClick() {
  TRELErrors errorsREL;
  HideToolWindows();
  EnableDisableItems(false);
  const bool statusFormWasVisible = fStatusFormWasVisible;
  // The status window is shown again at the end of the write, whatever it was before.
  fStatusFormWasVisible = true;
  // A write that does not start gives the user back the windows and controls at once.
  const auto refuse = [&] {
    EnableDisableItems(true);
    fStatusFormWasVisible = statusFormWasVisible;
    RestoreToolWindows();
  };
  try {
    TVexoPanel* panel = vexoPanel();
    if (!panel || !SessionManager()) return refuse();
    const bool relPassed = panel->Check_REL_Configuration(errorsREL);
    ShowRELErrors(errorsREL);
    if (!relPassed) return refuse();
    WaitCursor wait;
    if (!ValidateBeforeWrite(panel, mapVexoPanel())) return refuse();
    {
      // What the write sends is the same whoever writes: the mapping results and the short
      // addresses go into the project as the write's record.
      const TUserHold::ProgramRecord written(TProgramRecord::WriteToPanel,
                                             panel->DocumentFileName());
      CopyMappingResults(mapVexoPanel(), panel);
      AllocateShortAddresses(panel);
    }
    fSessionStateAtWrite = SessionManager()->SMConnectionStatus();
    SessionLinkPanel reach;
    reach.SetPanel(panel);
    fAddressAtWrite = reach.TcpAddress().value_or(QString());
    fPasswordAtWrite = reach.Password();
    fTransferHome = HomeFor(panel->GetPanelName());
    StartOwnOperation(OwnOperation::Write);
    // Its end is handled from its record, whatever it was.
    SessionManager()->Configuration_Download([](QObject*) {});
  } catch (const std::exception& error) {
    StartOwnOperation(OwnOperation::None);
    EnableDisableItems(true);
    prompt().error(TranslateString(QStringLiteral("Write to panel ")) + ExceptionText(error));
  }
}

QString TFormZorvik::TransferCompleteText(const QString& text) const {
  // What the session left out (loop 0 of a panel whose internal points are not known) is the
  // log's last line already: no plain success follows it.
  if (SessionManager() && !SessionManager()->Loop0Notice().isEmpty()) return QString();
  return TranslateString(text);
}

QString TFormZorvik::TransferNotKeptReason(bool read) const {
  TVexoPanel* panel = vexoPanel();
  if (StillHome(fTransferHome, panel ? panel->GetPanelName() : QString())) return {};
  return TranslateString(
             read ? QStringLiteral("The values read from panel \"%1\" were not taken into the "
                                   "project: its project or panel was closed, replaced or "
                                   "renamed before the read ended.")
                  : QStringLiteral("The write to panel \"%1\" ended after its project or panel "
                                   "was closed, replaced or renamed: nothing of its end was "
                                   "kept."))
      .arg(fTransferHome.panel);
}

void TFormZorvik::ConfigurationWriteEnded(const TOperationRecord& record) {
  const bool complete = record.Complete();
  TCommStatusForm* statusForm = GetCommStatusForm();
  if (complete)
    statusForm->ProcessComplete(TransferCompleteText(QStringLiteral("Write to panel complete")));
  EnableDisableItems(true);
  // The end of a write whose panel or project went meanwhile changes nothing shown now.
  if (const QString notKept = TransferNotKeptReason(false); !notKept.isEmpty()) {
    fAddressAtWrite.reset();
    fPasswordAtWrite.clear();
    EnableCommunicationGUI(true);
    prompt().information(notKept);
    return;
  }
  // Said before the session is opened again, at what may now be another address.
  TellWhatTheWriteChanged(record);
  EnableCommunicationGUI(true);
  if (complete && fSessionStateAtWrite == TConnectionStatusType::ctConnected &&
      CurrentPanelConnectionType() == TConnectionType::ctTcpIp)
    ConnectToPanel([this](QObject* sender) { OnConnectedToPanelReady(sender); });
  if (complete) RestoreToolWindows();
  ShowStatusLogAgain();
}

void TFormZorvik::ShowStatusLogAgain() {
  TCommStatusForm* statusForm = GetCommStatusForm();
  // A window opened meanwhile holds the program (the diagnostics window, a report preview):
  // the status window, which stays on top, would come over it and over every box the end of
  // the operation opens there, every button of it dead under that window's modality. It
  // keeps its log for later instead: a preview closed brings it back (RestoreToolWindows).
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != statusForm) {
    // The diagnostics window gives it back as it closes (a preview through its own restore).
    fStatusLogKeptAway = true;
    return;
  }
  fStatusLogKeptAway = false;
  if (!statusForm->isActiveWindow()) statusForm->show();
}

// The panel record makes the panel's own address and its level 2 password those the program
// calls and logs on with, since the panel answers with them once written. The user set other
// values: the window says which changed, never showing a password.
void TFormZorvik::TellWhatTheWriteChanged(const TOperationRecord& record) {
  if (!fAddressAtWrite) return;
  const QString addressBefore = *std::exchange(fAddressAtWrite, std::nullopt);
  const QString passwordBefore = std::exchange(fPasswordAtWrite, QString());
  const bool completed = record.Complete();
  // A write that never reached the panel changed nothing, there or here.
  if (!completed && !record.reachedPanel) return;
  TVexoPanel* panel = vexoPanel();
  QStringList changes;
  if (panel) {
    SessionLinkPanel reach;
    reach.SetPanel(panel);
    const QString address = reach.TcpAddress().value_or(QString());
    if (address != addressBefore)
      changes << TranslateString(QStringLiteral(
                     "The TCP/IP address the program connects to was changed from %1 to %2."))
                     .arg(addressBefore, address);
    if (reach.Password() != passwordBefore)
      changes << TranslateString(QStringLiteral(
          "The password used to connect (the panel's Password row) was changed to the panel's level 2 password."));
  }
  QStringList lines;
  if (!completed) {
    lines << TranslateString(QStringLiteral(
        "The write to the panel ended before it was complete: the panel holds a partial "
        "configuration. Write to the panel again."));
    if (!changes.isEmpty())
      lines << TranslateString(QStringLiteral("These project settings were changed nevertheless:"));
  } else if (!changes.isEmpty()) {
    lines << TranslateString(
        QStringLiteral("Writing to the panel changed how the program connects to it:"));
  }
  if (lines.isEmpty()) return;
  lines << changes;
  // The status log keeps what changed, and that the write is partial.
  for (const QString& line : completed ? changes : lines)
    GetCommStatusForm()->OnLinkInfo(this, line);
  PostInfoMessage(lines.join(QStringLiteral("\r\n")));
}

// ---- Read ----

void TFormZorvik::ReloadRenamedPnl() {
  QTreeWidgetItem* selected = fcTVProject->currentItem();
  if (!selected || !fcTVProject->topLevelItemCount()) return;
  fcTVProject->setCurrentItem(fcTVProject->topLevelItem(0));
  fcTVProject->setCurrentItem(selected);
}

void TFormZorvik::btnReadFromPanelClick() {
  HideToolWindows();
  EnableDisableItems(false);
  try {
    if (fIsPnlRnmd) ReloadRenamedPnl();
    fIsPnlRnmd = false;
    TVexoPanel* actual = actualVexoPanel();
    if (!actual || !SessionManager()) {
      EnableDisableItems(true);
      RestoreToolWindows();
      return;
    }
    fTransferHome = HomeFor(actual->GetPanelName());
    StartOwnOperation(OwnOperation::Read);
    // The read empties the read panel and starts its user-key relations afresh itself; its
    // end is handled from its record.
    SessionManager()->Configuration_Upload([](QObject*) {});
  } catch (const std::exception& error) {
    StartOwnOperation(OwnOperation::None);
    EnableDisableItems(true);
    prompt().error(TranslateString(QStringLiteral("btnReadFromPanelClick ")) +
                   ExceptionText(error));
  }
}

void TFormZorvik::ConfigurationReadEnded(const TOperationRecord& record) {
  TCommStatusForm* statusForm = GetCommStatusForm();
  statusForm->ProcessComplete(record.Complete()
                                  ? TransferCompleteText(QStringLiteral("Read from panel complete"))
                                  : QString());
  EnableDisableItems(true);
  ShowStatusLogAgain();
  TVexoPanel* panel = vexoPanel();
  TVexoPanel* actual = actualVexoPanel();
  // A read whose project or panel went meanwhile is neither offered nor kept: the panels it
  // read into went with them.
  if (const QString notKept = TransferNotKeptReason(true); !notKept.isEmpty()) {
    EnableCommunicationGUI(true);
    TestFrequencyDefaulted = false;
    prompt().information(notKept);
    ShowPanesAfterRead();
    return;
  }
  // A read broken off holds part of the panel: it is neither offered nor kept.
  if (!record.Complete()) {
    EnableCommunicationGUI(true);
    TestFrequencyDefaulted = false;
    RestoreActualPanelAfterFailedRead();
    return;
  }
  try {
    // A user who may not change the project keeps the read as the read (the No answer): the
    // project, its panel entry included, stays as it was.
    const bool takeIn = ValuesEditable(ControlContext());
    if (takeIn) MarkPanelRead(fcTVProject->currentItem());
    EnableCommunicationGUI(true);
    const QString left = SessionManager() ? SessionManager()->Loop0Notice() : QString();
    // Said before the question, not posted to open over it and hide it.
    ShowPostedBox(left.isEmpty() ? TranslateString(QStringLiteral("Read from panel complete"))
                                 : left);
    // A read the user asked to cancel (and then let go on) is taken in only on his Yes: a
    // Return meant for the cancel question never takes it in.
    if (panel && actual && takeIn &&
        prompt().confirm(TranslateString(QStringLiteral("Overwrite CU data with panel data?")),
                         record.cancelAsked ? Prompt::No : Prompt::Yes)) {
      WaitCursor wait;
      if (panel->PropDialer() && panel->PropDialer()->Transmission_Test_Frequency() == 6 &&
          TestFrequencyDefaulted)
        prompt().information(TranslateString(QStringLiteral(
            "Dialer Transmission Test Frequency is converted from\r\ndays to hours in this "
            "version of CU.\r\nDuring this conversion to hours, value of Dialer\r\nTransmission "
            "Test Frequency is not in the range of 0\r\nto 240 hours.\r\nHence this value is "
            "defaulted to 6hrs.")));
      // The panel's objects are made anew from the file: whatever shows them lets go of them
      // first; the node shown again shows the objects read.
      PanelObjectsGo(panel);
      OverwritePanelWithRead(*panel, *actual);
      // The simulated display shows the banner the panel was read with.
      ShowPanelBanner();
      ApplyDefaultsAfterRead(panel, actual);
      if (!panel->SavePanel()) prompt().error(panel->GetLastError());
      ShowSelectedNode();
    } else if (actual) {
      actual->SavePanelAs(VexoFiles().ActualPanelFileName(actual->GetPanelName()));
    }
  } catch (const std::exception& error) {
    TestFrequencyDefaulted = false;
    prompt().error(ExceptionText(error));
  }
  TestFrequencyDefaulted = false;
  // Whatever the answer, the read is over and the inspector shows the node's objects again.
  ShowPanesAfterRead();
}

void TFormZorvik::MarkPanelRead(QTreeWidgetItem* node) {
  if (!node) return;
  int region = 0, site = 0, panelNum = 0;
  GetNodeItemNumbers(node, region, site, panelNum);
  fPropProject->SetPanelInfo(region, site, panelNum, QStringLiteral("Status"),
                             QStringLiteral("Read"));
  SaveOpenProject(SaveFailureWord::Posted);
}

void TFormZorvik::ShowPanesAfterRead() {
  QWidget* help = fObjectInspector->FormWebHelp;
  if (help->isWindow() && fFloatingHelpWasVisible) help->show();
  if (fInspectorWasVisible || fObjectInspector->Prop()) ShowObjectInspector();
}

void TFormZorvik::RestoreActualPanelAfterFailedRead() {
  // However the read ended, the panes it put away come back.
  ShowPanesAfterRead();
  if (TVexoPanel* actual = actualVexoPanel())
    ReopenFromItsFile(actual, VexoFiles().ActualPanelFileName(actual->GetPanelName()));
}

void TFormZorvik::DiagnosticUploadEnded(const TOperationRecord& record) {
  // The upload took every device out of the diagnostic panel and read part of them again;
  // only a complete upload saves it. Left so, the next save of the panels would write the
  // half-read panel over what the last complete upload found.
  if (!record.Complete())
    if (TVexoPanel* diagnostic = diagnosticVexoPanel())
      ReopenFromItsFile(diagnostic,
                        VexoFiles().DiagnosticPanelFileName(diagnostic->GetPanelName()));
  if (const TOperationEnded ended = std::exchange(fDiagnosticUploadEnded, nullptr)) ended(record);
}

void TFormZorvik::ReopenFromItsFile(TVexoPanel* panel, const QString& file) {
  if (!panel) return;
  const QString name = panel->GetPanelName();
  if (!QFile::exists(file) || !panel->OpenPanel(file)) {
    panel->DeleteAllDevices();
    qWarning("The panel %s could not be opened again; it is left without devices",
             qPrintable(file));
  }
  panel->SetPanelName(name);
}

// ---- Validate Project ----

void TFormZorvik::mnuValidateProjectClick() {
  HideToolWindows();
  {
    WaitCursor wait;
    if (TVexoPanel* panel = vexoPanel()) {
      if (ValidateProjectAndReport(panel, mapVexoPanel()))
        prompt().information(TranslateString(panel->PropPanel()->Marketplace() == TCountry::Canada
                                                 ? QStringLiteral("No errors found in project")
                                                 : QStringLiteral("No warnings found in project")));
    }
  }
  RestoreToolWindows();
}
