/*
 * Builds the history and walk test reports from one shared column layout, with print handlers that
 * rewrite stored times for the page. Both filter rows through the same date test, which reads the
 * stored text in the user's locale; the history adds an exact state match, the walk test a parsed
 * expression. The filters go to the base class, which applies them to the rows of the data file.
 */
#include "reports/vexo/vexohistoryreports.h"

#include <QLocale>
#include <QTime>

#include "documents/transforms/dataset.h"
#include "foundation/files/vexofiles.h"

namespace {

// Landscape Letter: 960 page units between the margins.
std::vector<VexoListColumn> eventColumns() {
  return {{"Date", "Date", 4, 86},
          {"Time", "Time", 95, 80},
          {"Message", "Message", 180, 300, false, true},
          {"Status", "Status", 485, 260, false, true},
          {"State", "State", 750, 110, false, true},
          {"Loop", "Loop", 865, 40, true},
          {"Address", "Address", 910, 50, true}};
}
// Positions in eventColumns(), used to pick fields from the vector addColumns returns.
enum EventColumn { kTime = 1, kAddress = 6 };

// Whether the row's date is before the day; a date that cannot be read is not.
bool beforeDay(const Record& row, const QDate& day) {
  const QDate date = ReadShortDate(row.text(QStringLiteral("Date")));
  return date.isValid() && date < day;
}

}  // namespace

QDate ReadShortDate(const QString& text) {
  const QLocale locale;
  const QString format = locale.dateFormat(QLocale::ShortFormat);
  // With the short format M/d/yy, "3/5/24" is read as 1924 and becomes 2024 below; a format with a
  // four-digit year is not shifted.
  QDate date = locale.toDate(text.trimmed(), format);
  // A two-digit year reads as 19xx; the panels' events are of this century.
  if (date.isValid() && !format.contains(QLatin1String("yyy"))) date = date.addYears(100);
  return date;
}

QString TwentyFourHourTime(const QString& text) {
  const QLocale locale;
  QString longFormat = locale.timeFormat(QLocale::LongFormat);
  longFormat.remove(u't');  // stored times have no time zone
  // The first format that fits wins, so "2:05:09 PM" under a long format of h:mm:ss AP gives
  // "14:05:09"; the last entry accepts 24-hour times whatever the locale.
  for (const QString& format :
       {longFormat.trimmed(), locale.timeFormat(QLocale::ShortFormat), QStringLiteral("H:mm:ss")}) {
    const QTime time = locale.toTime(text.trimmed(), format);
    if (time.isValid()) return time.toString(QStringLiteral("HH:mm:ss"));
  }
  return text;
}

RowFilter HistoryRowFilter(const QString& stateFilter, const QDate& fromDate) {
  if (stateFilter.isEmpty() && !fromDate.isValid()) return {};
  // The state and date are captured by value, because the filter is kept by the report after this
  // call returns.
  return [stateFilter, fromDate](const Record& row) {
    if (fromDate.isValid() && beforeDay(row, fromDate)) return false;
    // A row whose date cannot be read still has to be of the state asked for.
    return stateFilter.isEmpty() || row.text(QStringLiteral("State")) == stateFilter;
  };
}

TFormReportVexoHistory::TFormReportVexoHistory()
    : TFormVexoListReport(QStringLiteral("Panel History Report"), QPageLayout::Landscape,
                          VexoFiles().VexoHistoryTransformFile(), false) {
  const std::vector<ReportControl*> fields = addColumns(eventColumns());
  fields[kTime]->onPrint = [](PrintText& print) { print.text = TwentyFourHourTime(print.text); };
  fields[kAddress]->onPrint = [](PrintText& print) {
    // The sign is written apart from the padded number so that three digits remain: 7 prints
    // "007", -5 prints "-005" and 1234 stays "1234". Text that is no number converts to 0 and
    // prints "000".
    const int address = print.text.trimmed().toInt();
    print.text = QStringLiteral("%1%2")
                     .arg(address < 0 ? QStringLiteral("-") : QString())
                     .arg(qAbs(address), 3, 10, QChar(u'0'));
  };
}

void TFormReportVexoHistory::SetStateFilter(const QString& state) {
  fStateFilter = state;
  // The filter is rebuilt from both stored values, so the state and the date can be set in either
  // order without one undoing the other.
  SetRowFilter(HistoryRowFilter(fStateFilter, fFromDate));
}

void TFormReportVexoHistory::SetFromDate(const QDate& date) {
  fFromDate = date;
  SetRowFilter(HistoryRowFilter(fStateFilter, fFromDate));
}

TFormReportVexoWalkTest::TFormReportVexoWalkTest()
    : TFormVexoListReport(QStringLiteral("Walk Test Report"), QPageLayout::Landscape,
                          VexoFiles().VexoWalkTestTransformFile(), true) {
  const std::vector<ReportControl*> fields = addColumns(eventColumns());
  fields[kTime]->onPrint = [](PrintText& print) { print.text = TwentyFourHourTime(print.text); };
}

void TFormReportVexoWalkTest::SetFilter(const QString& expression, const QDate& fromDate) {
  const RowFilter kept = expression.trimmed().isEmpty() ? RowFilter{} : ParseRowFilter(expression);
  if (!kept && !fromDate.isValid()) {
    SetRowFilter({});
    return;
  }
  SetRowFilter([kept, fromDate](const Record& row) {
    if (fromDate.isValid() && beforeDay(row, fromDate)) return false;
    // Without an expression `kept` is empty and must not be called; the date test above then
    // decides alone.
    return !kept || kept(row);
  });
}
