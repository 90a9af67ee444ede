#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include "diagnostics/common/diagnosticfile.h"
#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "documents/reportdata/historyreport.h"

class TVexoPanel;

// The event history or the walk test of an addressable panel, decoded from the panel's
// replies of 79-byte event records into the report's document: one Record per trouble named
// in an event's mask (one for an event without trouble). The document holds the records of
// the upload under way only: the upload clears it first and Save writes it to the file and
// empties it again.
class TReports_History : public DiagnosticDecoder {
 public:
  TReports_History();

  // The panel whose devices name what a bit 16 trouble is; none keeps "General Fault". Not
  // owned: a panel freed while its upload still runs (its project closed) is forgotten.
  TVexoPanel* VexoPanel() const;
  void SetVexoPanel(TVexoPanel* aPanel);

  // A missing file is written empty first; raises when it cannot be written or read.
  const QString& Filename() const { return fFile.FileName(); }
  void SetFilename(const QString& aFilename) { fFile.SetFileName(aFilename); }
  const historyreportdoc::TXMLHistoryType& XMLHistory() const { return fFile.Document(); }

  // Every whole record of the reply; a shorter tail is left. Nothing is saved. A record that
  // fails while it is filled keeps what it has and reads "Error Retrieving Record".
  void FromStream(const QByteArray& aStream) override;
  // Removes every record (the file stays as it is).
  void Clear();
  // Writes the document to the file, then removes every record.
  void Save();

 private:
  void AddHistoryRecord(const QByteArray& record, int bit);
  QString TroubleText(const QByteArray& record, int bit) const;

  QPointer<TVexoPanel> fVexoPanel;
  DiagnosticFile<historyreportdoc::TXMLHistoryType> fFile;
};
