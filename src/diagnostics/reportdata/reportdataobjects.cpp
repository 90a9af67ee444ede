/*
 * Owns the report data objects and directs work to them by diagnostic kind. The accessors make an
 * object on first use, and withObject maps a kind to its accessor for both the dispatcher's
 * decoders and the session's ClearReport and SaveReport. Nothing here keeps a reference to an
 * object between calls, so the objects can be freed and made anew while the decoders stay
 * registered.
 */
#include "diagnostics/reportdata/reportdataobjects.h"

#include <memory>

#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "diagnostics/reportdata/reportsdevicestatus.h"
#include "diagnostics/reportdata/reportshistory.h"
#include "diagnostics/reportdata/reportssensitivity.h"
#include "foundation/quenbyerror.h"

namespace {

// Each pair of T and Slot has its own static pointer. That is how history (slot 0) and walk test
// (slot 1) stay apart although both are TReports_History.
template <class T, int Slot>
std::unique_ptr<T>& instance() {
  static std::unique_ptr<T> object;
  return object;
}

template <class T, int Slot>
T& made() {
  std::unique_ptr<T>& object = instance<T, Slot>();
  if (!object) object = std::make_unique<T>();
  return *object;
}

// The object of a report data kind, whatever its class.
template <class Action>
void withObject(DiagnosticKind kind, Action action) {
  // The cases yield different classes, so the action has to be generic, such as a lambda taking
  // auto&. A new report kind needs a case here as well as a decoder below.
  switch (kind) {
    case DiagnosticKind::HistoryPage: action(ReportsHistory()); return;
    case DiagnosticKind::WalkTestPage: action(ReportsWalkTest()); return;
    case DiagnosticKind::DeviceStatusPage: action(ReportsDeviceStatus()); return;
    case DiagnosticKind::SensitivityPage: action(ReportsSensitivity()); return;
    default:
      throw QuenbyError(QStringLiteral("Reply kind %1 is no report data").arg(int(kind)));
  }
}

// The object of one kind, taken anew at every reply.
template <DiagnosticKind Kind>
class ReportDataDecoder : public DiagnosticDecoder {
 public:
  // Looks the object up at each reply instead of storing it, so a reply after
  // FreeReportDataObjects reaches a fresh object, not a freed one.
  void FromStream(const QByteArray& aStream) override {
    withObject(Kind, [&](auto& object) { object.FromStream(aStream); });
  }
};

// The dispatcher is given the addresses of these decoders, so they have static lifetime; they hold
// no data of their own.
ReportDataDecoder<DiagnosticKind::HistoryPage> gHistory;
ReportDataDecoder<DiagnosticKind::WalkTestPage> gWalkTest;
ReportDataDecoder<DiagnosticKind::DeviceStatusPage> gDeviceStatus;
ReportDataDecoder<DiagnosticKind::SensitivityPage> gSensitivity;

}  // namespace

TReports_History& ReportsHistory() { return made<TReports_History, 0>(); }
TReports_History& ReportsWalkTest() { return made<TReports_History, 1>(); }
TReports_DeviceStatus& ReportsDeviceStatus() { return made<TReports_DeviceStatus, 0>(); }
TReports_Sensitivity& ReportsSensitivity() { return made<TReports_Sensitivity, 0>(); }

// Leaves the pointers null, so the next accessor call makes a new object. References obtained
// earlier dangle after this.
void FreeReportDataObjects() {
  instance<TReports_History, 0>().reset();
  instance<TReports_History, 1>().reset();
  instance<TReports_DeviceStatus, 0>().reset();
  instance<TReports_Sensitivity, 0>().reset();
}

void RegisterReportDataDecoders(TDiagnosticDispatcher& dispatcher) {
  dispatcher.SetDecoder(DiagnosticKind::HistoryPage, &gHistory);
  dispatcher.SetDecoder(DiagnosticKind::WalkTestPage, &gWalkTest);
  dispatcher.SetDecoder(DiagnosticKind::DeviceStatusPage, &gDeviceStatus);
  dispatcher.SetDecoder(DiagnosticKind::SensitivityPage, &gSensitivity);
}

void TReportDataDocuments::ClearReport(DiagnosticKind Kind) {
  withObject(Kind, [](auto& object) { object.Clear(); });
}

void TReportDataDocuments::SaveReport(DiagnosticKind Kind) {
  withObject(Kind, [](auto& object) { object.Save(); });
}
