#pragma once

#include <QByteArray>
#include <memory>

#include "diagnostics/common/diagnosticfile.h"
#include "diagnostics/common/diagnosticsingleton.h"
#include "documents/loopstatus/messagecounters.h"
#include "documents/transforms/dataset.h"

// The message and error counts of the selected addressable panel, per loop and message kind:
// each 55-byte reply appends four entries (message number, count, error count; big-endian in
// the reply) to the panel's message-counter document. The lookup "MessageCounters_Lookup"
// names each message kind. The document reaches its file through Save or ClearXML.
//
// One instance per process: Create makes it (loading the lookup once); Instance refuses
// before the first Create.
class TMessageCounter : public DiagnosticSingleton<TMessageCounter> {
 public:
  static TMessageCounter& Create();
  // Raises "Call Create() to instantiate TMessageCounter" before the first Create.
  static TMessageCounter& Instance();

  const QString& Filename() const { return fFile.FileName(); }
  void SetFilename(const QString& aFilename) { fFile.SetFileName(aFilename); }
  const messagecountersdoc::TXMLMessageCountersType& XMLMessageCounters() const {
    return fFile.Document();
  }
  // Keyed on Value; nullptr until loaded.
  Dataset* cdsMessageCounters_lookup() const { return fLookup.get(); }

  // A reply shorter than 55 bytes, or no bound document, raises and changes nothing.
  void FromStream(const QByteArray& aStream);
  void Save() const { fFile.Save(); }
  // Removes every entry, keeps LastUpdate, and saves at once.
  void ClearXML() { fFile.ClearAndSave(); }

 private:
  friend DiagnosticSingleton<TMessageCounter>;
  TMessageCounter();
  DiagnosticFile<messagecountersdoc::TXMLMessageCountersType> fFile;
  std::unique_ptr<Dataset> fLookup;
};
