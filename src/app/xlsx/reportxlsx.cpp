// The spreadsheet writer, a module of its own that the program loads on the first spreadsheet
// export (reports/frame/reportxlsx.h): a start loads neither the spreadsheet library nor its
// ZIP writer.
#include <xlsxwriter.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include "reports/frame/reportxlsx.h"

namespace {

// A failure of the writer; the program turns it into its error where the export was asked for.
struct Failure {
  QString reason;
};
Failure failure(const QString& reason) { return Failure{reason}; }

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
QByteArray sheetName(const QString& title) {
  QString name = title;
  name.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral(" "));
  name = name.trimmed().left(31);
  return (name.isEmpty() ? QStringLiteral("Report") : name).toUtf8();
}

struct Workbook {
  lxw_workbook* book = nullptr;
  ~Workbook() {
    if (book) workbook_close(book);
  }
};

QByteArray spreadsheet(const QString& title, const std::vector<ExportRow>& exportRows) {
  // The writer writes files only: a private folder holds the file until it is read back.
  QTemporaryDir folder;
  if (!folder.isValid()) throw failure(folder.errorString());
  const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("report.xlsx")));
  const QByteArray tmpdir = QFile::encodeName(folder.path());
  lxw_workbook_options options{};
  options.constant_memory = LXW_FALSE;
  options.tmpdir = const_cast<char*>(tmpdir.constData());
  Workbook workbook;
  workbook.book = workbook_new_opt(path.constData(), &options);
  if (!workbook.book) throw failure(QStringLiteral("the workbook could not be made"));
  lxw_worksheet* sheet = workbook_add_worksheet(workbook.book, sheetName(title).constData());
  if (!sheet) throw failure(QStringLiteral("the worksheet could not be made"));
  lxw_format* bold = workbook_add_format(workbook.book);
  format_set_bold(bold);

  std::map<int, qsizetype> widths;  // characters per column
  const auto write = [&](lxw_row_t row, lxw_col_t column, const QString& text, lxw_format* format) {
    double value = 0;
    const lxw_error result =
        isNumber(text, value)
            ? worksheet_write_number(sheet, row, column, value, format)
            : worksheet_write_string(sheet, row, column, text.toUtf8().constData(), format);
    if (result != LXW_NO_ERROR) throw failure(QString::fromUtf8(lxw_strerror(result)));
    widths[column] = std::max(widths[column], text.size());
  };

  lxw_row_t row = 0;
  for (const ExportRow& printed : exportRows) {
    // A detail row is one row, each text in its control's column; a band of captions gives
    // a row per printed line, its texts from the first column on.
    bool any = false;
    int line = 0, place = 0;
    for (qsizetype i = 0; i < printed.cells.size(); ++i) {
      const size_t at = size_t(i);
      int column = at < printed.columns.size() ? printed.columns[at] : int(i);
      if (printed.caption) {
        const int cellLine = at < printed.lines.size() ? printed.lines[at] : 0;
        if (cellLine != line && any) {
          ++row;
          any = false;
        }
        if (cellLine != line) place = 0;
        line = cellLine;
        column = place;
      }
      const QString text = printed.cells[i].trimmed();
      if (text.isEmpty() || column >= LXW_COL_MAX) continue;
      if (row >= LXW_ROW_MAX) throw failure(QStringLiteral("the report has too many rows"));
      write(row, lxw_col_t(column), text, printed.caption ? bold : nullptr);
      ++place;
      any = true;
    }
    if (any) ++row;
  }
  for (const auto& [column, characters] : widths)
    worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                         double(std::clamp<qsizetype>(characters + 2, 8, 60)), nullptr);

  const lxw_error closed = workbook_close(workbook.book);
  workbook.book = nullptr;
  if (closed != LXW_NO_ERROR) throw failure(QString::fromUtf8(lxw_strerror(closed)));
  QFile file(QFile::decodeName(path));
  if (!file.open(QIODevice::ReadOnly)) throw failure(file.errorString());
  return file.readAll();
}

// Nothing is thrown across the module's edge: a failure comes back as its reason.
bool writeSpreadsheet(const QString& title, const std::vector<ExportRow>& rows, QByteArray& bytes,
                      QString& reason) {
  try {
    bytes = spreadsheet(title, rows);
    return true;
  } catch (const Failure& failed) {
    reason = failed.reason;
  } catch (const std::exception& error) {
    reason = QString::fromLocal8Bit(error.what());
  }
  return false;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const TReportXlsx* quenby_report_xlsx() {
  static const TReportXlsx table{kReportXlsxVersion, writeSpreadsheet};
  return &table;
}
