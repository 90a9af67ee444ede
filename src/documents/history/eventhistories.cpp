/*
 * Opens event-history documents and converts their record dates between numbers, stored text and
 * QDate.
 */
#include "documents/history/eventhistories.h"

#include "documents/xml/templatetext.h"

namespace historydoc {

TXMLEventHistoriesType LoadEventHistories(const QString& fileName) {
  return loadDocument<TXMLEventHistoriesType>(fileName, "EventHistories");
}

QString HistoryDateText(int month, int day, int year) {
  if (!QDate(year, month, day).isValid()) return {};
  // Zero padding keeps the fixed widths the parser's formats expect: month 3, day 7, year 2024
  // give "03/07/2024".
  return QStringLiteral("%1/%2/%3")
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(day, 2, 10, QLatin1Char('0'))
      .arg(year, 4, 10, QLatin1Char('0'));
}

QDate ParseHistoryDate(const QString& text) {
  // "03.07.2024" fails the first format and is read by the second as 7 March.
  for (const char* format : {"MM/dd/yyyy", "MM.dd.yyyy"}) {
    const QDate date = QDate::fromString(text.trimmed(), QLatin1String(format));
    if (date.isValid()) return date;
  }
  return {};
}

QString NewEventHistoriesDocument() {
  return templateResource(QStringLiteral("NewEventHistories.xml"));
}

}  // namespace historydoc
