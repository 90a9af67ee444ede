#pragma once

// The prepared report as a spreadsheet (XLSX), one worksheet per report: one row per printed
// band row in the order printed, one column per printed field; rows of
// captions (title, page and column headings) in bold; a text that is a plain number is
// written as a number, any other as text, exactly as printed. Headings and footers repeated
// on later pages are left out.

#include <QByteArray>

#include "reports/frame/reportpage.h"

// The XLSX file's bytes; a failure of the spreadsheet writer is a QuenbyError.
QByteArray PreparedReportXlsx(const PreparedReport& report);
