#pragma once

#include <QByteArray>
#include <memory>

#include "diagnostics/common/diagnosticfile.h"
#include "diagnostics/common/diagnosticsingleton.h"
#include "documents/loopstatus/mappingerrors.h"
#include "documents/transforms/dataset.h"

// The mapping errors of the selected addressable panel's loops: each 30-byte reply of one loop
// appends eight entries (error code, two data bytes) to the panel's mapping-error document,
// all with the reply's time. The lookup "MappingErrors_Lookup" names and explains each code.
// The document reaches its file through Save or ClearXML.
//
// One instance per process: Create makes it (loading the lookup once); Instance refuses
// before the first Create.
class TMappingError : public DiagnosticSingleton<TMappingError> {
 public:
  // Loads the lookup when the instance has none yet; a lookup that cannot be read raises and
  // the next Create tries again.
  static TMappingError& Create();
  // Raises "Call Create() to instantiate TMappingError" before the first Create.
  static TMappingError& Instance();

  const QString& Filename() const { return fFile.FileName(); }
  void SetFilename(const QString& aFilename) { fFile.SetFileName(aFilename); }
  const mappingerrorsdoc::TXMLMappingErrorsType& XMLMappingErrors() const { return fFile.Document(); }
  // Keyed on Value; nullptr until loaded.
  Dataset* cdsMappingErrors_Lookup() const { return fLookup.get(); }

  // A reply shorter than 30 bytes, or no bound document, raises and changes nothing.
  void FromStream(const QByteArray& aStream);
  void Save() const { fFile.Save(); }
  // Removes every entry, keeps LastUpdate, and saves at once.
  void ClearXML() { fFile.ClearAndSave(); }

  // The explanation of an entry's error code; "" for a null entry or a code without a row.
  QString GetMappingErrorDescription(const mappingerrorsdoc::TXMLMappingErrorType& aItem) const;

 private:
  friend DiagnosticSingleton<TMappingError>;
  TMappingError();
  DiagnosticFile<mappingerrorsdoc::TXMLMappingErrorsType> fFile;
  std::unique_ptr<Dataset> fLookup;
};
