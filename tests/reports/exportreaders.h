#pragma once

// Readers of the exported files, each through a program or library that is not ours: the PDF
// through pdftotext, the RTF through unrtf, the XLSX through its zip container and sheet XML.

#include <QString>
#include <QStringList>
#include <vector>

// The lines pdftotext finds in the PDF, in its reading order, blanks simplified, empty lines
// left out.
QStringList PdfTextLines(const QString& pdfFile);
// The text of the RTF document as unrtf reads it, blanks simplified to single blanks.
QString RtfPlainText(const QString& rtfFile);
// The lines of `lines` that are not found in `text` in their order (each after the one
// before); empty when all are. Blanks are left out of both: pdftotext does not always see
// the blank between two narrow characters ("0 0 0 0" reads "0000").
QStringList LinesMissingInOrder(const QStringList& lines, const QString& text);

// One cell of a worksheet: its text (a number as written) and whether it is a number.
struct SheetCell {
  QString text;
  bool number = false;
};
// The rows of the first worksheet, cells by column (missing cells empty).
std::vector<std::vector<SheetCell>> XlsxRows(const QString& xlsxFile);
