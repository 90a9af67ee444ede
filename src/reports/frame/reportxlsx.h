#pragma once

// The prepared report as a spreadsheet (XLSX), one worksheet per report: one row per printed
// band row in the order printed, one column per printed field; rows of
// captions (title, page and column headings) in bold; a text that is a plain number is
// written as a number, any other as text, exactly as printed. Headings and footers repeated
// on later pages are left out.
//
// The writer is a module of its own beside the program (src/app/xlsx), loaded on the first
// export: the spreadsheet library is not loaded by a start.

#include <QByteArray>
#include <QString>
#include <vector>

#include "reports/frame/reportpage.h"

// The XLSX file's bytes; a failure of the spreadsheet writer, or its module missing, is a
// QuenbyError.
QByteArray PreparedReportXlsx(const PreparedReport& report);

// The module's entry, "quenby_report_xlsx", returns this table. `write` makes the file's bytes
// from the report's title and rows, or says why it cannot.
constexpr int kReportXlsxVersion = 1;
struct TReportXlsx {
  int version;
  bool (*write)(const QString& title, const std::vector<ExportRow>& rows, QByteArray& bytes,
                QString& reason);
};
inline constexpr char kReportXlsxModule[] = "libquenby_xlsx.so";
// Its entry function, `extern "C"`, returning the table.
inline constexpr char kReportXlsxEntry[] = "quenby_report_xlsx";
