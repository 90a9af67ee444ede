#pragma once

// Readers of the exported files, each through a program or library that is not ours: the PDF
// through pdftotext, the RTF through unrtf, the XLSX through its zip container and sheet XML.

#include <QSet>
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
// The words of a text, split at blanks.
QSet<QString> TextWords(const QString& text);
QStringList LinesMissingInOrder(const QStringList& lines, const QString& text);

// One cell of a worksheet: its text (a number as written), whether it is a number, whether
// its font is bold, and the last column it is merged over (its own when it is not merged).
struct SheetCell {
  QString text;
  bool number = false;
  bool bold = false;
  int lastColumn = -1;
};
// The rows of the first worksheet, cells by column (missing cells empty).
std::vector<std::vector<SheetCell>> XlsxRows(const QString& xlsxFile);

// Where a text stands in a sheet: its row and column (from 0); -1 when it is nowhere. The
// `nth` cell holding exactly that text, row by row.
struct SheetPlace {
  int row = -1, column = -1;
};
SheetPlace FindCell(const std::vector<std::vector<SheetCell>>& rows, const QString& text, int nth = 0);
// The text of the cell; empty when there is none.
QString CellText(const std::vector<std::vector<SheetCell>>& rows, int row, int column);
// The first filled cell right of `place` in its row, and its column (-1 when none).
SheetPlace NextInRow(const std::vector<std::vector<SheetCell>>& rows, SheetPlace place);

// A word on a page of a PDF, as pdftotext finds it: its page (from 1) and its box in points
// from the page's top left corner.
struct PdfWord {
  int page = 0;
  QString text;
  double left = 0, top = 0, right = 0, bottom = 0;
};
std::vector<PdfWord> PdfWords(const QString& pdfFile);
// Words of one printed line that run into each other: pairs whose boxes overlap across more
// than a hair, each as "left | right (page n)"; empty when no text runs into another.
QStringList OverlappingWords(const std::vector<PdfWord>& words);
// The words of `text` (split at blanks) found in `words` in their order, close after each
// other and on one page; empty when they are not all there.
std::vector<PdfWord> WordsOf(const std::vector<PdfWord>& words, const QString& text);

// The document converted to PDF by the office suite's word processor, run headless with a
// user profile of its own in `folder` (so that runs side by side do not share one); the PDF's
// name, empty when the conversion failed (the test has failed then).
QString OfficePdf(const QString& document, const QString& folder);
// The documents converted in one run of the word processor (it starts slowly): their PDFs'
// names in the documents' order, each empty when its conversion failed.
QStringList OfficePdfs(const QStringList& documents, const QString& folder);

// How many pixels of the box (points from the top left corner) of the page (from 1) are dark
// (grey level below 100) when pdftoppm draws the PDF at 72 dots per inch.
int DarkPixels(const QString& pdfFile, int page, double left, double top, double right,
               double bottom);
