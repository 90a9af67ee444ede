#pragma once

#include <QByteArray>

#include "diagnostics/common/diagnosticfile.h"
#include "diagnostics/common/diagnosticsingleton.h"
#include "documents/loopstatus/loopprogress.h"

// How far the selected addressable panel has got in discovering each loop: each 28-byte
// loop-progress reply sets its loop's item of the panel's loop-progress document (devices
// communicating, read, mapped and end-of-line checks done, each against the number expected).
// The document reaches its file only through Save, which the diagnostics window calls when it
// closes.
//
// One instance per process; Instance makes an unbound one when there is none.
class TLoopProgress : public DiagnosticSingleton<TLoopProgress> {
 public:
  static TLoopProgress& Create() { return made(); }
  static TLoopProgress& Instance() { return made(); }

  const QString& Filename() const { return fFile.FileName(); }
  void SetFilename(const QString& aFilename) { fFile.SetFileName(aFilename); }
  // The bound document; a null binding while none is bound.
  const loopprogressdoc::TXMLLoopProgressType& XMLLoopProgress() const { return fFile.Document(); }

  // The loop number in byte 0 picks the item by its place (loop 1 the first item); bytes 5 to
  // 11 are the counts. A reply naming loop 0 (the empty answer about a loop the panel's
  // configuration leaves out) changes nothing. A reply shorter than 28 bytes, a loop above
  // the items, or no bound document raises and changes nothing.
  void FromStream(const QByteArray& aStream);
  void Save() const { fFile.Save(); }

 private:
  friend DiagnosticSingleton<TLoopProgress>;
  TLoopProgress();
  DiagnosticFile<loopprogressdoc::TXMLLoopProgressType> fFile;
};
