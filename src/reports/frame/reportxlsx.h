#pragma once

// The prepared report as a spreadsheet (XLSX), one worksheet per report, laid out as the
// pages are: every printed line of texts is a row, in the order printed, and every place on
// the page where a text starts is a column, so that each field keeps one column down the whole
// sheet and every caption stands over the column of its values. A caption that spans
// columns on the page (a title, a group caption over its columns) spans them in the sheet
// too. Texts are bold where the pages print them bold; a text that is a plain number is
// written as a number, unless its control prints a code, and any other as text, exactly as
// printed. Headings repeated on later pages and the page footers are left out.
//
// The writer is a module of its own beside the program (src/app/xlsx), loaded on the first
// export: the spreadsheet library is not loaded by a start.

#include <QByteArray>
#include <QString>
#include <vector>

#include "reports/frame/reportpage.h"

// One cell of the sheet (rows and columns from 0); a caption spanning columns is one cell
// merged from `column` to `lastColumn`.
struct ReportSheetCell {
  int row = 0;
  int column = 0;
  int lastColumn = 0;
  QString text;
  bool bold = false;
  bool centred = false;
  bool number = false;  // written as the number `value`
  double value = 0;
};

struct ReportSheet {
  QString name;                // the worksheet's name
  std::vector<ReportSheetCell> cells;  // row by row, left to right
  std::vector<double> widths;  // characters per column
  bool landscape = false;      // printed on Letter in the report's orientation, a page wide
};

// The sheet of the prepared report.
ReportSheet PreparedReportSheet(const PreparedReport& report);

// The XLSX file's bytes; a failure of the spreadsheet writer, or its module missing, is a
// QuenbyError.
QByteArray PreparedReportXlsx(const PreparedReport& report);

// The module's entry, "quenby_report_xlsx", returns this table. `write` makes the file's bytes
// from the sheet, or says why it cannot.
constexpr int kReportXlsxVersion = 3;
struct TReportXlsx {
  int version;
  bool (*write)(const ReportSheet& sheet, QByteArray& bytes, QString& reason);
};
inline constexpr char kReportXlsxModule[] = "libquenby_xlsx.so";
// Its entry function, `extern "C"`, returning the table.
inline constexpr char kReportXlsxEntry[] = "quenby_report_xlsx";
