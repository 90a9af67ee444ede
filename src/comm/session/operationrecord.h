#pragma once

// What happened to one operation the user started on an addressable panel, kept from its
// start to its end. The operation's last message, its question and what it changes in the
// project are decided from this record alone: never from flags of the session or of a window,
// which other events (the disconnect after an operation that connected by itself, a request
// that was sent again and answered) change first.

#include <QString>
#include <functional>

// The operations run on an addressable panel.
enum class TSessionOperation {
  Configuration_Download,
  Configuration_Upload,
  PanelStatus_Upload,
  PanelDiagnostic_Upload,
  Mapping_Upload,
  History_Report,
  WalkTest_Report,
  DeviceStatus_Report,
  DeviceSensitivity_Report,
  AnalogSystemStatus_Report,
};

enum class TOperationOutcome {
  Running,
  // Every request answered and every record acknowledged, some perhaps only once sent again.
  Complete,
  // The line went, or the link gave up on a request the panel never answered.
  Cut,
  // The user stopped it: Cancel, No to the connect question, a busy wait given up.
  Cancelled,
  // Refused for good: the panel kept refusing a request, a check refused the operation, or a
  // reply could not be handled.
  Refused,
};

struct TOperationRecord {
  TSessionOperation operation = TSessionOperation::Configuration_Upload;
  TOperationOutcome outcome = TOperationOutcome::Running;
  // Requests answered only once sent again (their reply lost, or refused, the first time).
  int resent = 0;
  // Why it did not complete; empty when it did.
  QString reason;
  // The reason was shown in a box as it happened.
  bool told = false;
  // A write: the panel record went out, so the panel holds what it acknowledged.
  bool reachedPanel = false;
  // It connected by itself and closes that session again at its end.
  bool openedSession = false;
  // The user asked to cancel it (whatever he then answered): its end offers nothing with Yes
  // as the default.
  bool cancelAsked = false;

  bool Running() const { return outcome == TOperationOutcome::Running; }
  bool Complete() const { return outcome == TOperationOutcome::Complete; }
};

// Hears of an operation's end, once, whatever it was, with its record.
using TOperationEnded = std::function<void(const TOperationRecord&)>;
