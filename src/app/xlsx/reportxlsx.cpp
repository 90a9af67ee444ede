// The spreadsheet writer, a module of its own that the program loads on the first spreadsheet
// export (reports/frame/reportxlsx.h): a start loads neither the spreadsheet library nor its
// ZIP writer.
#include <xlsxwriter.h>

#include <locale.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "reports/frame/reportxlsx.h"

namespace {

// A failure of the writer; the program turns it into its error where the export was asked for.
struct Failure {
  QString reason;
};
Failure failure(const QString& reason) { return Failure{reason}; }

// The writer prints its numbers with the C library, which follows the user's locale: under one
// whose decimal point is "," a number would go into the file as "4,2", which no spreadsheet
// reads as 4.2. The writer's thread writes in the C locale's numbers while it runs.
class CNumbers {
 public:
  CNumbers() : c_(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE))) {
    if (c_) previous_ = uselocale(c_);
  }
  ~CNumbers() {
    if (!c_) return;
    uselocale(previous_);
    freelocale(c_);
  }
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  locale_t c_;
  locale_t previous_ = LC_GLOBAL_LOCALE;
};

struct Workbook {
  lxw_workbook* book = nullptr;
  ~Workbook() {
    if (book) workbook_close(book);
  }
};

QByteArray spreadsheet(const ReportSheet& layout) {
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
  lxw_worksheet* sheet = workbook_add_worksheet(workbook.book, layout.name.toUtf8().constData());
  if (!sheet) throw failure(QStringLiteral("the worksheet could not be made"));
  // Formats by weight and alignment: plain, bold, centred, bold and centred; texts and
  // numbers stand at the left of their cells, as on the page.
  lxw_format* formats[4] = {nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < 4; ++i) {
    formats[i] = workbook_add_format(workbook.book);
    if (i & 1) format_set_bold(formats[i]);
    format_set_align(formats[i], (i & 2) ? LXW_ALIGN_CENTER : LXW_ALIGN_LEFT);
  }
  // Printed as the report: Letter, its orientation, one page wide.
  worksheet_set_paper(sheet, 1);
  if (layout.landscape) worksheet_set_landscape(sheet);
  worksheet_fit_to_pages(sheet, 1, 0);

  const auto check = [](lxw_error result) {
    if (result != LXW_NO_ERROR) throw failure(QString::fromUtf8(lxw_strerror(result)));
  };
  for (const ReportSheetCell& cell : layout.cells) {
    if (cell.row >= int(LXW_ROW_MAX)) throw failure(QStringLiteral("the report has too many rows"));
    if (cell.lastColumn >= int(LXW_COL_MAX))
      throw failure(QStringLiteral("the report has too many columns"));
    lxw_format* format = formats[(cell.bold ? 1 : 0) | (cell.centred ? 2 : 0)];
    const auto row = lxw_row_t(cell.row);
    const auto column = lxw_col_t(cell.column);
    const QByteArray text = cell.text.toUtf8();
    // A merged cell holds a text; a number is written into it after the merge.
    if (cell.lastColumn > cell.column)
      check(worksheet_merge_range(sheet, row, column, row, lxw_col_t(cell.lastColumn),
                                  cell.number ? "" : text.constData(), format));
    if (cell.number)
      check(worksheet_write_number(sheet, row, column, cell.value, format));
    else if (cell.lastColumn == cell.column)
      check(worksheet_write_string(sheet, row, column, text.constData(), format));
  }
  for (size_t column = 0; column < layout.widths.size() && column < LXW_COL_MAX; ++column)
    worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                         std::clamp(layout.widths[column], 0.5, 100.0), nullptr);

  const lxw_error closed = workbook_close(workbook.book);
  workbook.book = nullptr;
  if (closed != LXW_NO_ERROR) throw failure(QString::fromUtf8(lxw_strerror(closed)));
  QFile file(QFile::decodeName(path));
  if (!file.open(QIODevice::ReadOnly)) throw failure(file.errorString());
  return file.readAll();
}

// Nothing is thrown across the module's edge: a failure comes back as its reason.
bool writeSpreadsheet(const ReportSheet& sheet, QByteArray& bytes, QString& reason) {
  try {
    const CNumbers numbers;
    bytes = spreadsheet(sheet);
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
