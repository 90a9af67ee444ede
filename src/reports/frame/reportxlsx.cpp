#include "reports/frame/reportxlsx.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/modules/programmodule.h"
#include "foundation/quenbyerror.h"

namespace {

// Texts that start closer together than this (page units) share a column.
constexpr double kSameColumn = 3;
// A text that starts closer than this (page units) to a column caption of the line of captions
// above it stands under that caption: a value set out from its column's edge, or a caption set
// in from its values', shares the caption's column.
constexpr double kUnderCaption = 8;
// The width of a character of the sheet's standard font, in page units (96 per inch).
constexpr double kUnitsPerCharacter = 7;

QuenbyError failure(const QString& reason) {
  return QuenbyError(QStringLiteral("Cannot make the spreadsheet: %1").arg(reason));
}

// A number as the report prints it: an optional minus, digits without a leading zero (a
// zero-padded address stays text, as printed), an optional fraction after a point.
bool isNumber(const QString& text, double& value) {
  static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]+)?$"));
  if (!number.match(text).hasMatch()) return false;
  bool ok = false;
  value = text.toDouble(&ok);  // QString::toDouble reads the C locale's point
  return ok;
}

// A worksheet name: at most 31 characters, none of []:*?/\.
QString sheetName(const QString& title) {
  QString name = title;
  name.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral(" "));
  name = name.trimmed().left(31);
  return name.isEmpty() ? QStringLiteral("Report") : name;
}

}  // namespace

ReportSheet PreparedReportSheet(const PreparedReport& report) {
  ReportSheet sheet;
  sheet.name = sheetName(report.title);
  sheet.landscape = report.orientation == QPageLayout::Landscape;
  std::vector<std::vector<const ReportItem*>> lines;
  std::vector<double> lefts;
  std::map<const ReportItem*, double> columnLeft;  // where each text's column starts
  double right = 0;
  for (const ReportPage& page : report.pages) {
    std::vector<const ReportItem*> captions;  // the last line of column captions on the page
    for (PageLine& line : PageLines(page, true)) {
      const bool captionLine = line.texts.size() > 1 && std::all_of(line.texts.begin(), line.texts.end(),
                                           [](const ReportItem* text) { return text->font.bold(); });
      for (const ReportItem* text : line.texts) {
        double left = text->rect.left();
        if (!captionLine)
          for (const ReportItem* caption : captions)
            if (std::abs(caption->rect.left() - left) < kUnderCaption) left = caption->rect.left();
        columnLeft[text] = left;
        lefts.push_back(left);
        right = std::max(right, text->rect.right());
      }
      if (captionLine) captions = line.texts;
      lines.push_back(std::move(line.texts));
    }
  }
  // The columns: where texts start on the page, those close together taken as one.
  std::sort(lefts.begin(), lefts.end());
  std::vector<double> starts;
  for (double left : lefts)
    if (starts.empty() || left - starts.back() >= kSameColumn) starts.push_back(left);
  const auto columnAt = [&starts](double x) {
    return int(std::upper_bound(starts.begin(), starts.end(), x + 1e-6) - starts.begin()) - 1;
  };
  for (size_t i = 0; i < starts.size(); ++i) {
    const double end = i + 1 < starts.size() ? starts[i + 1] : std::max(right, starts[i] + 60);
    sheet.widths.push_back((end - starts[i]) / kUnitsPerCharacter);
  }

  int row = 0;
  for (const std::vector<const ReportItem*>& line : lines) {
    const size_t first = sheet.cells.size();
    for (const ReportItem* text : line) {
      const int column = columnAt(columnLeft[text]);
      // A sheet breaks a cell's lines at a line feed alone: a carriage return would be kept
      // in the file as an escape ("_x000D_") that readers other than the office suites show.
      const QString printed = QString(text->text)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                  .trimmed();
      if (sheet.cells.size() > first && sheet.cells.back().column == column) {
        // Two texts starting at one place of the line: one cell holds both.
        sheet.cells.back().text += QLatin1Char(' ') + printed;
        sheet.cells.back().number = false;
        continue;
      }
      ReportSheetCell cell;
      cell.row = row;
      cell.column = cell.lastColumn = column;
      cell.text = printed;
      cell.bold = text->font.bold();
      cell.centred = (text->flags & Qt::AlignHCenter) != 0;
      cell.number = !text->code && isNumber(printed, cell.value);
      // A caption spans the columns its place on the page covers, up to the next text.
      if (cell.bold || cell.centred)
        cell.lastColumn = std::max(column, columnAt(text->rect.right() - kSameColumn));
      if (cell.number) {
        double& width = sheet.widths[size_t(column)];
        width = std::max(width, double(printed.size()) + 1);  // a number does not spill over
      }
      sheet.cells.push_back(std::move(cell));
    }
    for (size_t i = first; i + 1 < sheet.cells.size(); ++i)
      sheet.cells[i].lastColumn = std::min(sheet.cells[i].lastColumn, sheet.cells[i + 1].column - 1);
    if (sheet.cells.size() > first) ++row;
  }
  return sheet;
}

QByteArray PreparedReportXlsx(const PreparedReport& report) {
  const auto& writer = ProgramModuleTableOnce<TReportXlsx>(
      kReportXlsxModule, kReportXlsxEntry, kReportXlsxVersion);
  if (!writer.table) throw failure(writer.failure);
  const ReportSheet sheet = PreparedReportSheet(report);
  QByteArray bytes;
  QString reason;
  if (!writer.table->write(sheet, bytes, reason)) throw failure(reason);
  return bytes;
}
