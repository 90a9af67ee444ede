#pragma once

// Conventional panel documents for the report tests: a model's new-panel document with edits
// applied, written into the data folder, and a report's PDF read back as text.

#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/types.h"

class ReportForm;

// One edit of a document: the attribute of every element the XPath selects set to the value;
// with no attribute, the selected elements removed.
struct DocEdit {
  const char* xpath;
  const char* attribute = nullptr;
  QString value{};
};

// The model's new-panel document with the edits, as its bytes.
QByteArray PanelDocument(TPanelType type, const std::vector<DocEdit>& edits = {});
// A document's bytes with the edits.
QByteArray EditDocument(const QByteArray& text, const std::vector<DocEdit>& edits);
// Writes the bytes as a file of the data folder and returns its full name.
QString WriteDataFile(const QString& name, const QByteArray& bytes);

// Saves the report as PDF under `name` in the data folder, prints the path, and returns the
// text pdftotext reads from it with its layout kept.
QString ReportPdfText(ReportForm& report, const QString& name);
// The lines of a text, trailing blanks removed.
QStringList PageTextLines(const QString& text);
// The first line holding the text once its blanks are simplified; empty when none does.
QString LineWith(const QString& text, const QString& part);
