#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include "documents/xml/xmldocument.h"

#include "foundation/common/textroutines.h"
#include "foundation/files/filewriters.h"
#include "foundation/quenbyerror.h"

// The per-panel document a diagnostic decoder keeps. Setting the file name writes an empty
// document to a missing file and binds the file's document when none is bound or the name
// changed; the same name again keeps the document as it is in memory, unsaved changes and
// all. A document that cannot be written or loaded raises and leaves nothing bound and no
// name, so that no later reply or save can go into a file that was not read; while nothing is
// bound, Bound() and Save() raise.
//
// A report's data file is different: it exists only once an upload saved it, so that a report
// of a panel never uploaded can say its file is missing. For such a file (Missing::StayMissing)
// a missing file binds an empty document in memory and writes nothing until Save.
template <class Root>
class DiagnosticFile {
 public:
  using Loader = Root (*)(const QString&);
  using Template = QString (*)();
  enum class Missing { WriteEmpty, StayMissing };

  DiagnosticFile(Loader load, Template newDocument, const char* kind,
                 Missing missing = Missing::WriteEmpty)
      : load_(load), newDocument_(newDocument), kind_(kind), missing_(missing) {}

  const QString& FileName() const { return fileName_; }
  void SetFileName(const QString& fileName) {
    const QString old = fileName_;
    fileName_ = fileName;
    try {
      const bool rebind = root_.isNull() || fileName != old;
      if (missing_ == Missing::StayMissing && !QFileInfo::exists(fileName)) {
        if (rebind) {
          const XmlDocumentPtr document = XmlDocument::parse(newDocument_().toLatin1(), fileName);
          root_ = Root(document, document->dom().document_element());
        }
        return;
      }
      WriteFileIfMissing(fileName, newDocument_());
      if (rebind) root_ = load_(fileName);
    } catch (...) {
      root_ = Root();
      fileName_.clear();
      throw;
    }
  }

  bool IsBound() const { return !root_.isNull(); }
  // The bound document; a null binding while none is bound.
  const Root& Document() const { return root_; }
  // The bound document; raises while none is bound.
  const Root& Bound() const {
    if (root_.isNull())
      throw QuenbyError(
          QStringLiteral("No %1 document is open: the panel's file name was not set or its file "
                         "could not be read")
              .arg(QLatin1String(kind_)));
    return root_;
  }
  // Writes the bound document to its file.
  void Save() const {
    const Root& root = Bound();
    root.Refresh();
    root.OwnerDocument().saveToFile(fileName_);
  }
  // Removes every item of the root (its own attributes stay) and saves at once.
  void ClearAndSave() const {
    Bound().Clear();
    Save();
  }
  // Writes the bound document to its file, then removes every item of the root: a report's
  // data, whose document holds only the upload under way.
  void SaveThenClear() const {
    Save();
    Bound().Clear();
  }
  // Forgets the document and the name (the program ends; tests start over).
  void Unbind() {
    root_ = Root();
    fileName_.clear();
  }

 private:
  Loader load_;
  Template newDocument_;
  const char* kind_;
  Missing missing_;
  QString fileName_;
  Root root_;
};

// A reply shorter than its record raises the stream's read error before anything changes.
inline void RequireReplySize(const QByteArray& reply, int size) {
  if (reply.size() < size) throw QuenbyError(QStringLiteral("Stream read error"));
}

// The moment of a reply as the diagnostic documents store it: a day count with a decimal point.
inline QString DiagnosticNowText() {
  return FloatToStrUS(DateTimeToDayCount(QDateTime::currentDateTime()));
}
