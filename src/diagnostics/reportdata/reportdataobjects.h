#pragma once

// The report data objects of the program: the event history and the walk test (one
// TReports_History each), the device status and the sensitivity of an addressable panel. Each
// is made on first use and lives until the program ends; the report commands give it the
// selected panel's file (and panel) before an upload. The report uploads of the session reach
// them through ReportDocuments, the dispatcher hands them their replies.

#include "comm/session/sessionservices.h"

class TDiagnosticDispatcher;
class TReports_DeviceStatus;
class TReports_History;
class TReports_Sensitivity;

TReports_History& ReportsHistory();
TReports_History& ReportsWalkTest();
TReports_DeviceStatus& ReportsDeviceStatus();
TReports_Sensitivity& ReportsSensitivity();
// Ends the four objects (the program ends; tests start over).
void FreeReportDataObjects();

// Routes history, walk-test, sensitivity and device status replies (kinds 7 to 10) to their
// objects, reached anew at every reply.
void RegisterReportDataDecoders(TDiagnosticDispatcher& dispatcher);

// The session's report uploads over the four objects: a kind that is no report data is a
// fault of the caller and raises.
class TReportDataDocuments : public ReportDocuments {
 public:
  void ClearReport(DiagnosticKind Kind) override;
  void SaveReport(DiagnosticKind Kind) override;
};
