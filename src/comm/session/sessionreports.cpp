// Report data an addressable panel keeps: its event history, its walk-test log, the status
// and the sensitivity of its devices, read page by page, each page handed unchanged to the
// diagnostics, which append its records to the report's document; and its analog system
// status, read once and not kept.

#include "comm/session/sessiontext.h"
#include "comm/session/vexosessionmanager.h"
#include "wire/vexo/vexobasecommunication.h"
#include "foundation/bits/byteorder.h"
#include "model/panels/vexo/vexopanel.h"

namespace {

// A full history or walk-test page holds three records of 79 bytes; a shorter one is the last.
constexpr int kEventsPerPage = 3;
constexpr qsizetype kFullEventPage = 3 * 79;
// A full sensitivity page; a shorter one ends its loop.
constexpr qsizetype kFullSensitivityPage = 235;
// Past this device index a sensitivity page goes on with the next loop.
constexpr int kLastSensitivityIndex = 250;
// Used only for the range shown in the progress line; the next request is worked out from the page
// itself.
constexpr int kDevicesPerPage = 4;

// Bytes 0-1 of a page: its first event number, or the last device index it holds.
int pageNumber(const QByteArray& page) {
  // A page too short to hold the number counts as 0 instead of being read past its end.
  return page.size() >= 2 ? byteorder::getBE16(page, 0) : 0;
}
// The cast keeps a loop byte above 127 from turning negative where char is signed.
int pageLoop(const QByteArray& page) {
  return page.size() >= 3 ? static_cast<quint8>(page[2]) : 0;
}

}  // namespace

// Common end of the four paged reports. The document is saved and the outcome settled before
// FinishOperation gets the completion. `ready` points at the manager's callback member, so the
// callback is looked up when the completion runs, and `complete` is kept as a bare pointer, so it
// must outlive this call; the callers pass string literals.
void TVexoSessionManager::FinishReport(DiagnosticKind kind, TSessionOperation operation,
                                       const char* what, TExecuteEvent* ready,
                                       const char* complete) {
  if (services_.reports) services_.reports->SaveReport(kind);
  ShowInfo(sessionText(what) + sessionText(" Done"));
  SettleRecord(TOperationOutcome::Complete);
  FinishOperation(operation, [this, ready, complete] {
    // Cleared before the callback runs, so a handler that the callback installs for a following
    // operation is not wiped out.
    SetReplyHandler(nullptr);
    if (*ready) (*ready)(this);
    if (services_.statusWindow) services_.statusWindow->ProcessComplete(sessionText(complete));
    ReportRecord();
  });
}

// ---- Event history and walk test ----

void TVexoSessionManager::History_Report_Request(const TExecuteEvent& ExecuteEvent) {
  // Stored before the operation begins, because FinishReport later reads the callback from this
  // member.
  OnHistory_Report_RequestReady = ExecuteEvent;
  BeginOperation(TSessionOperation::History_Report, [this] { StartHistoryReport(false); });
}

void TVexoSessionManager::WalkTest_Report_Request(const TExecuteEvent& ExecuteEvent) {
  OnWalkTest_Report_RequestReady = ExecuteEvent;
  BeginOperation(TSessionOperation::WalkTest_Report, [this] { StartHistoryReport(true); });
}

// Starts either report; the two differ only in the request sent, the diagnostic kind and the
// texts. If the start is refused or there is no link, it returns before ClearReport, so the
// records of the previous report stay.
void TVexoSessionManager::StartHistoryReport(bool walkTest) {
  const TSessionOperation operation =
      walkTest ? TSessionOperation::WalkTest_Report : TSessionOperation::History_Report;
  if (!WaitToStart(operation) || !fCurrentLink) return;
  // The request, dispatch and finish steps all read this flag to tell which of the two reports is
  // running.
  fWalkTest = walkTest;
  FEventID = 0;
  ShowInfo(sessionText(walkTest ? "Reading Walk Test Report" : "Reading History Report"));
  // Installed before the first request goes out, so that its reply finds the right handler. From
  // then on each full page triggers the next request.
  SetReplyHandler([this](const QByteArray& s) { OnHistoryPageReceived(s); });
  if (services_.reports)
    services_.reports->ClearReport(walkTest ? DiagnosticKind::WalkTestPage
                                            : DiagnosticKind::HistoryPage);
  RequestHistoryPage();
}

void TVexoSessionManager::RequestHistoryPage() {
  if (fWalkTest)
    fCurrentLink->WalkTestReport(static_cast<quint16>(FEventID));
  else
    fCurrentLink->VexoEventHistory(static_cast<quint16>(FEventID));
}

void TVexoSessionManager::OnHistoryPageReceived(const QByteArray& aStream) {
  // When the last page happens to be full, its size does not show that it was the last, so one
  // more request goes out and an empty reply ends the report.
  if (aStream.isEmpty()) {
    FinishHistoryReport();
    return;
  }
  // Dispatched before the size test, so the records on a short last page are kept too.
  Dispatch(fWalkTest ? DiagnosticKind::WalkTestPage : DiagnosticKind::HistoryPage, aStream);
  if (aStream.size() != kFullEventPage) {
    FinishHistoryReport();
    return;
  }
  // FEventID still holds the number this page was requested with: 3 shows as events 4-6.
  ShowInfo(sessionText(fWalkTest ? "Reading Walk Test Report" : "Reading History Report") +
           sessionText(" for ") + sessionText(" Event ") + QString::number(FEventID + 1) + u'-' +
           QString::number(FEventID + kEventsPerPage));
  if (services_.statusWindow) services_.statusWindow->ResetProgressPosition();
  // Continues from the number the page carries, not the one requested: a page starting at event 6
  // leads to a request for 9.
  FEventID = pageNumber(aStream) + kEventsPerPage;
  RequestHistoryPage();
}

void TVexoSessionManager::FinishHistoryReport() {
  if (fWalkTest)
    FinishReport(DiagnosticKind::WalkTestPage, TSessionOperation::WalkTest_Report,
                 "Reading Walk Test Report", &OnWalkTest_Report_RequestReady,
                 "Walk Test Report Upload Complete");
  else
    FinishReport(DiagnosticKind::HistoryPage, TSessionOperation::History_Report,
                 "Reading History Report", &OnHistory_Report_RequestReady,
                 "History Report Upload Complete");
}

// ---- Device status ----

void TVexoSessionManager::DeviceStatus_Report_Request(TVexoDeviceStatus Filter,
                                                      const TExecuteEvent& ExecuteEvent) {
  // One member serves both device reports, whose filters are different enums; each report casts it
  // back to its own type for every request.
  FFilter = static_cast<quint8>(Filter);
  OnDeviceStatus_Report_RequestReady = ExecuteEvent;
  BeginOperation(TSessionOperation::DeviceStatus_Report,
                 [this] { OnStart_DeviceStatus_Report_Request(); });
}

void TVexoSessionManager::OnStart_DeviceStatus_Report_Request() {
  if (!WaitToStart(TSessionOperation::DeviceStatus_Report) || !fCurrentLink) return;
  // Both start at 0, matching the first request below; later values come from the pages. The
  // sensitivity report counts its loops from 1 instead.
  FLoopIndex = 0;
  FDeviceIndex = 0;
  ShowInfo(sessionText("Reading Device Status Report"));
  SetReplyHandler([this](const QByteArray& s) { OnDeviceStatusPageReceived(s); });
  if (services_.reports) services_.reports->ClearReport(DiagnosticKind::DeviceStatusPage);
  fCurrentLink->DeviceStatusUpload(static_cast<TVexoDeviceStatus>(FFilter), 0, 0);
}

void TVexoSessionManager::OnDeviceStatusPageReceived(const QByteArray& aStream) {
  // Only an empty page ends the report: the panel says where the next one starts.
  if (aStream.isEmpty()) {
    FinishReport(DiagnosticKind::DeviceStatusPage, TSessionOperation::DeviceStatus_Report,
                 "Reading Device Status Report", &OnDeviceStatus_Report_RequestReady,
                 "Device Status Report Upload Complete");
    return;
  }
  Dispatch(DiagnosticKind::DeviceStatusPage, aStream);
  // Shown before the indexes move on, so the line names the position this page was requested for:
  // index 8 gives devices 9-12.
  ShowInfo(ProgressLine("Reading Device Status Report", LoopTarget(), false) +
           sessionText(" Device ") + QString::number(FDeviceIndex + 1) + u'-' +
           QString::number(FDeviceIndex + kDevicesPerPage));
  if (services_.statusWindow) services_.statusWindow->ResetProgressPosition();
  // The page carries the last device index it holds, so the next request starts one after it. If
  // that is 11 on loop 2, the next request asks for loop 2 from index 12. No loop limit is applied
  // here.
  FDeviceIndex = pageNumber(aStream) + 1;
  FLoopIndex = pageLoop(aStream);
  fCurrentLink->DeviceStatusUpload(static_cast<TVexoDeviceStatus>(FFilter),
                                   static_cast<quint8>(FLoopIndex),
                                   static_cast<quint16>(FDeviceIndex));
}

// ---- Device sensitivity ----

void TVexoSessionManager::DeviceSensitivity_Report_Request(TVexoDeviceSensitivity Filter,
                                                           const TExecuteEvent& ExecuteEvent) {
  FFilter = static_cast<quint8>(Filter);
  OnDeviceSensitivity_Report_RequestReady = ExecuteEvent;
  BeginOperation(TSessionOperation::DeviceSensitivity_Report,
                 [this] { OnStart_DeviceSensitivity_Report_Request(); });
}

void TVexoSessionManager::OnStart_DeviceSensitivity_Report_Request() {
  if (!WaitToStart(TSessionOperation::DeviceSensitivity_Report) || !fCurrentLink) return;
  // Loops run from 1 up to the panel's loop count, which NextSensitivityLoop checks.
  FLoopIndex = 1;
  FDeviceIndex = 0;
  ShowInfo(sessionText("Reading Device Sensitivity Report"));
  SetReplyHandler([this](const QByteArray& s) { OnSensitivityPageReceived(s); });
  if (services_.reports) services_.reports->ClearReport(DiagnosticKind::SensitivityPage);
  RequestDevicePage();
}

// Sends the request for whatever FLoopIndex and FDeviceIndex hold, so callers must set both first.
void TVexoSessionManager::RequestDevicePage() {
  fCurrentLink->DeviceSensitivityUpload(static_cast<TVexoDeviceSensitivity>(FFilter),
                                        static_cast<quint8>(FLoopIndex),
                                        static_cast<quint16>(FDeviceIndex));
}

// Unlike in the device status report, an empty or short page ends only the current loop, and
// NextSensitivityLoop decides whether another follows.
void TVexoSessionManager::OnSensitivityPageReceived(const QByteArray& aStream) {
  if (aStream.isEmpty()) {
    NextSensitivityLoop();
    return;
  }
  Dispatch(DiagnosticKind::SensitivityPage, aStream);
  // Taken over before the size test, because NextSensitivityLoop counts on from this value: a
  // short page that reports loop 3 must lead to loop 4, even if loop 2 was requested.
  FLoopIndex = pageLoop(aStream);
  if (aStream.size() != kFullSensitivityPage) {
    NextSensitivityLoop();
    return;
  }
  ShowInfo(ProgressLine("Reading Device Sensitivity Report", LoopTarget(), false) +
           sessionText(" Device ") + QString::number(FDeviceIndex + 1) + u'-' +
           QString::number(FDeviceIndex + kDevicesPerPage));
  if (services_.statusWindow) services_.statusWindow->ResetProgressPosition();
  FDeviceIndex = pageNumber(aStream) + 1;
  // A last index of 249 gives 250, which is still requested on the same loop; 250 gives 251, so
  // the next request is for index 0 of the following loop.
  if (FDeviceIndex > kLastSensitivityIndex) {
    ++FLoopIndex;
    FDeviceIndex = 0;
  }
  RequestDevicePage();
}

// The loop number is raised first and then compared: with four loops, ending loop 4 gives 5 and
// finishes the report. Without an expected panel there is no loop count, and the report finishes
// at once.
void TVexoSessionManager::NextSensitivityLoop() {
  ++FLoopIndex;
  if (FExpectedPanel && FLoopIndex <= FExpectedPanel->GetNumOfLoop()) {
    FDeviceIndex = 0;
    RequestDevicePage();
    return;
  }
  FinishReport(DiagnosticKind::SensitivityPage, TSessionOperation::DeviceSensitivity_Report,
               "Reading Device Sensitivity Report", &OnDeviceSensitivity_Report_RequestReady,
               "Device Sensitivity Report Upload Complete");
}

// ---- Analog system status ----

void TVexoSessionManager::AnalogSystemStatus_Report_Request(const TExecuteEvent& ExecuteEvent) {
  OnAnalogSystemStatus_Report_RequestReady = ExecuteEvent;
  BeginOperation(TSessionOperation::AnalogSystemStatus_Report,
                 [this] { OnStart_AnalogSystemStatus_Report_Request(); });
}

void TVexoSessionManager::OnStart_AnalogSystemStatus_Report_Request() {
  if (!WaitToStart(TSessionOperation::AnalogSystemStatus_Report) || !fCurrentLink) return;
  ShowInfo(sessionText("Reading Analog Status Report"));
  // The first reply completes the request whatever it holds, even if it is empty; its bytes are
  // not looked at. No report document is cleared or saved, so FinishReport is not used.
  SetReplyHandler([this](const QByteArray&) {
    ShowInfo(sessionText("Reading Analog Status Report") + sessionText(" Done"));
    SetReplyHandler(nullptr);
    if (OnAnalogSystemStatus_Report_RequestReady) OnAnalogSystemStatus_Report_RequestReady(this);
  });
  fCurrentLink->AnalogStatusRequest();
}
