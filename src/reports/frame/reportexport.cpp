/*
 * Replays prepared pages on a paged device, a printer or a PDF writer over a memory buffer,
 * through one shared drawing loop, and puts PDF, RTF and XLSX bytes on disk through one shared
 * save step. A document is built whole in memory before its file is touched, so a failure while
 * building it leaves the file as it was. A painter that cannot begin and a file that cannot be
 * saved both end in a QuenbyError.
 */
#include "reports/frame/reportexport.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "foundation/files/savefile.h"
#include "foundation/quenbyerror.h"
#include "reports/frame/reportrtf.h"
#include "reports/frame/reportxlsx.h"

namespace {

void save(const QString& fileName, const QByteArray& bytes) {
  const QString failure = SaveFileReplacing(fileName, bytes);
  if (!failure.isEmpty())
    throw QuenbyError(QStringLiteral("Cannot save %1: %2").arg(fileName, failure));
}

void drawPages(const PreparedReport& report, QPainter& painter, QPagedPaintDevice& device) {
  for (size_t i = 0; i < report.pages.size(); ++i) {
    // The device already stands on its first page, so breaks go only between pages: three pages
    // make two breaks.
    if (i > 0) device.newPage();
    RenderReportPage(painter, report.pages[i]);
  }
}

}  // namespace

void PrintPreparedReport(const PreparedReport& report, QPrinter& printer) {
  // Full page puts the origin at the paper's corner, as RenderReportPage needs; layout is set
  // before the painter begins so that the first page has it.
  printer.setFullPage(true);
  printer.setPageLayout(report.pageLayout());
  printer.setDocName(report.title);
  QPainter painter;
  if (!painter.begin(&printer)) throw QuenbyError(QStringLiteral("Printing failed"));
  drawPages(report, painter, printer);
  painter.end();
}

QByteArray PreparedReportPdf(const PreparedReport& report) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Quenby"));
    writer.setPageLayout(report.pageLayout());
    // Page units are the writer's own: texts keep their point sizes exactly.
    writer.setResolution(int(kReportDpi));
    QPainter painter;
    if (!painter.begin(&writer)) throw QuenbyError(QStringLiteral("Cannot make the PDF"));
    drawPages(report, painter, writer);
    painter.end();
  }
  return buffer.data();
}

void SaveReportPdf(const PreparedReport& report, const QString& fileName) {
  save(fileName, PreparedReportPdf(report));
}

void SaveReportRtf(const PreparedReport& report, const QString& fileName) {
  save(fileName, PreparedReportRtf(report));
}

void SaveReportXlsx(const PreparedReport& report, const QString& fileName) {
  save(fileName, PreparedReportXlsx(report));
}
