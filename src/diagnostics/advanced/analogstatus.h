#pragma once

#include <QByteArray>

#include "diagnostics/common/diagnosticfile.h"
#include "diagnostics/common/diagnosticsingleton.h"
#include "documents/loopstatus/analogstatus.h"

// The power-supply measurements of the selected addressable panel: each 10-byte reply becomes
// the newest sample of the panel's analog-status document (mains and battery voltage and
// charge current in hundredths, the ground-impedance reading as received). Above 14,400
// samples the oldest goes, one per reply. The document reaches its file through Save or
// ClearXML.
//
// One instance per process; Instance makes an unbound one when there is none.
class TAnalogStatus : public DiagnosticSingleton<TAnalogStatus> {
 public:
  static TAnalogStatus& Create() { return made(); }
  static TAnalogStatus& Instance() { return made(); }

  // Samples kept before a new one makes the oldest go.
  static constexpr int kMostSamplesKept = 14400;

  const QString& Filename() const { return fFile.FileName(); }
  void SetFilename(const QString& aFilename) { fFile.SetFileName(aFilename); }
  const analogstatusdoc::TXMLAnalogStatusType& XMLAnalogStatus() const { return fFile.Document(); }

  // A reply shorter than 10 bytes, or no bound document, raises and changes nothing.
  void FromStream(const QByteArray& aStream);
  void Save() const { fFile.Save(); }
  // Removes every sample, keeps LastUpdate, and saves at once.
  void ClearXML() { fFile.ClearAndSave(); }

 private:
  friend DiagnosticSingleton<TAnalogStatus>;
  TAnalogStatus();
  DiagnosticFile<analogstatusdoc::TXMLAnalogStatusType> fFile;
};
