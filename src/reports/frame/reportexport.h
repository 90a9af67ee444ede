#pragma once

// Print and save of prepared pages: on a printer, as PDF (also the prepared-report file
// .QRP, which holds the PDF of its pages), as an RTF document of the pages, as HTML or ODF
// text documents made of the cells the bands emitted, and as an XLSX spreadsheet of them. Saving replaces a file only once the new one is complete; a
// failure is a QuenbyError with its reason.

#include <QByteArray>
#include <QString>

#include "reports/frame/reportpage.h"

class QPrinter;
class QTextDocument;

// Draws the pages on the printer (Letter, the report's orientation, full page).
void PrintPreparedReport(const PreparedReport& report, QPrinter& printer);

QByteArray PreparedReportPdf(const PreparedReport& report);
void SaveReportPdf(const PreparedReport& report, const QString& fileName);

enum class ReportTextFormat { Html, Odf };
// The export document: the title, then one table per run of rows a band printed.
void FillReportDocument(const PreparedReport& report, QTextDocument& document);
void SaveReportDocument(const PreparedReport& report, const QString& fileName,
                        ReportTextFormat format);
void SaveReportRtf(const PreparedReport& report, const QString& fileName);
void SaveReportXlsx(const PreparedReport& report, const QString& fileName);
