#pragma once

// The event history (.HST) and walk-test (.WAT) reports of an addressable panel, landscape:
// one line per record with its date, time, message, status, state, loop and address. Times
// print as "HH:MM:SS" on the 24-hour clock; the history prints its addresses with at least
// three digits, the walk test as stored. The history shows "Page:" in a page footer, the walk
// test in its page header.

#include <QDate>

#include "reports/vexo/vexolistreport.h"

// The rows of a history kept by its filters: from the first day on, when one is given (a row
// whose date cannot be read is kept), and of the state, when one is given (exactly, letter
// case counting); with neither, every row.
RowFilter HistoryRowFilter(const QString& stateFilter, const QDate& fromDate);

// A stored date in the user's short-date form (a two-digit year read in this century); null
// when it is no such date.
QDate ReadShortDate(const QString& text);
// A stored time printed as "HH:MM:SS" when it reads as a time in the user's long or short
// form; otherwise unchanged.
QString TwentyFourHourTime(const QString& text);

class TFormReportVexoHistory : public TFormVexoListReport {
 public:
  TFormReportVexoHistory();

  const QString& HistoryFileName() const { return DataFileName(); }
  void SetHistoryFileName(const QString& fileName) { SetDataFileName(fileName); }
  // The state kept ("Alarm", "Trouble"); empty keeps every state.
  const QString& StateFilter() const { return fStateFilter; }
  void SetStateFilter(const QString& state);
  // The first day kept; a null date keeps every day.
  void SetFromDate(const QDate& date);

 private:
  QString fStateFilter;
  QDate fFromDate;
};

class TFormReportVexoWalkTest : public TFormVexoListReport {
 public:
  TFormReportVexoWalkTest();

  const QString& HistoryFileName() const { return DataFileName(); }
  void SetHistoryFileName(const QString& fileName) { SetDataFileName(fileName); }
  // The rows the filter expression keeps (none: all), from the first day given on.
  void SetFilter(const QString& expression, const QDate& fromDate);
};
