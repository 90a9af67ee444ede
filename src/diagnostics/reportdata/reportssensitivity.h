#pragma once

#include <QByteArray>
#include <QString>

#include "diagnostics/common/diagnosticfile.h"
#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "documents/reportdata/sensitivityreport.h"

// The sensitivity (maintenance) data of an addressable panel's devices, decoded from the
// panel's replies (a 3-byte header, then 58-byte device records) into the report's document:
// one Record per device with its dirtiness, sensitivity, message and the months of CO sensor
// life left. Every reply is saved to the file at once; the upload clears the document first
// and Save writes it once more and empties it.
class TReports_Sensitivity : public DiagnosticDecoder {
 public:
  TReports_Sensitivity();

  // A missing file is written empty first; raises when it cannot be written or read.
  const QString& Filename() const { return fFile.FileName(); }
  void SetFilename(const QString& aFilename) { fFile.SetFileName(aFilename); }
  const sensitivityreportdoc::TXMLSensitivityType& XMLSensitivity() const {
    return fFile.Document();
  }

  // Every whole record, then the document is saved. A record that fails while it is filled
  // keeps what it has and reads "Error Retrieving Record"; a save that fails raises.
  void FromStream(const QByteArray& aStream) override;
  void Clear();
  // Writes the document to the file, then removes every record.
  void Save();

  // The months of CO sensor life left for the first threshold index (0 to 14) the counter
  // reached, on the long-life scale or the short one; "Invalid" above 14.
  static QString COLifeLeftText(int index, bool longLife);
  // The CO life text of a counter on a hardware type's scale (types 0-2 short, 3 long):
  // "N/A" for a counter of 0xFFFF; false, no text, for a type with no scale.
  static bool COLifeTime(int counter, int hardwareType, QString& text);

 private:
  DiagnosticFile<sensitivityreportdoc::TXMLSensitivityType> fFile;
};
