#pragma once

// Print and save of prepared pages: on a printer, as PDF (also the prepared-report file
// .QRP, which holds the PDF of its pages), as an RTF document of the pages and as an XLSX
// spreadsheet of their texts. Saving replaces a file only once the new one is complete; a
// failure is a QuenbyError with its reason.

#include <QByteArray>
#include <QString>

#include "reports/frame/reportpage.h"

class QPrinter;

// Draws the pages on the printer (Letter, the report's orientation, full page).
void PrintPreparedReport(const PreparedReport& report, QPrinter& printer);

QByteArray PreparedReportPdf(const PreparedReport& report);
void SaveReportPdf(const PreparedReport& report, const QString& fileName);

void SaveReportRtf(const PreparedReport& report, const QString& fileName);
void SaveReportXlsx(const PreparedReport& report, const QString& fileName);
