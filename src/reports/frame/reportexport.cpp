#include "reports/frame/reportexport.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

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
    if (i > 0) device.newPage();
    RenderReportPage(painter, report.pages[i]);
  }
}

}  // namespace

void PrintPreparedReport(const PreparedReport& report, QPrinter& printer) {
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

void FillReportDocument(const PreparedReport& report, QTextDocument& document) {
  document.clear();
  document.setMetaInformation(QTextDocument::DocumentTitle, report.title);
  QTextCursor cursor(&document);
  QTextCharFormat heading;
  heading.setFontWeight(QFont::Bold);
  heading.setFontPointSize(14);
  cursor.insertText(report.title, heading);
  QTextTableFormat tableFormat;
  tableFormat.setBorder(0.5);
  tableFormat.setCellPadding(2);
  tableFormat.setCellSpacing(0);
  const std::vector<ExportRow>& rows = report.exportRows;
  for (size_t first = 0; first < rows.size();) {
    size_t end = first;
    qsizetype columns = 1;
    while (end < rows.size() && rows[end].band == rows[first].band)
      columns = std::max(columns, rows[end++].cells.size());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    QTextTable* table = cursor.insertTable(int(end - first), int(columns), tableFormat);
    for (size_t row = first; row < end; ++row)
      for (qsizetype column = 0; column < rows[row].cells.size(); ++column)
        table->cellAt(int(row - first), int(column))
            .firstCursorPosition()
            .insertText(rows[row].cells[column]);
    first = end;
  }
}

void SaveReportDocument(const PreparedReport& report, const QString& fileName,
                        ReportTextFormat format) {
  QTextDocument document;
  FillReportDocument(report, document);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QTextDocumentWriter writer(&buffer, format == ReportTextFormat::Odf ? "odf" : "html");
  if (!writer.write(&document))
    throw QuenbyError(QStringLiteral("Cannot save %1: the document could not be written")
                          .arg(fileName));
  save(fileName, buffer.data());
}

void SaveReportRtf(const PreparedReport& report, const QString& fileName) {
  save(fileName, PreparedReportRtf(report));
}

void SaveReportXlsx(const PreparedReport& report, const QString& fileName) {
  save(fileName, PreparedReportXlsx(report));
}
