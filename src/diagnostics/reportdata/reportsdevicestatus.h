#pragma once

#include <QByteArray>
#include <QString>

#include "diagnostics/common/diagnosticfile.h"
#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "documents/reportdata/statusreport.h"

// The device status of an addressable panel, decoded from the panel's replies (a 3-byte
// header, then 60-byte device records) into the report's document: one Record per active
// state of a device, from the lowest state bit up. Every reply is saved to the file at once;
// the upload clears the document first and Save writes it once more and empties it.
class TReports_DeviceStatus : public DiagnosticDecoder {
 public:
  TReports_DeviceStatus();

  // A missing file is written empty first; raises when it cannot be written or read.
  const QString& Filename() const { return fFile.FileName(); }
  void SetFilename(const QString& aFilename) { fFile.SetFileName(aFilename); }
  const statusreportdoc::TXMLStatusType& XMLStatus() const { return fFile.Document(); }

  // Every whole record of a loop 0 to 4 (others are dropped), then the document is saved. A
  // record that fails while it is filled keeps its loop and address and reads "Error
  // Retrieving Record"; a save that fails raises.
  void FromStream(const QByteArray& aStream) override;
  void Clear();
  // Writes the document to the file, then removes every record.
  void Save();

 private:
  DiagnosticFile<statusreportdoc::TXMLStatusType> fFile;
};
