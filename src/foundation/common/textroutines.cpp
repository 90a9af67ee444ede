/*
 * Turns numbers, dates and times into text and back, keeping stored forms apart from shown ones.
 * Stored numbers use "." in every locale; stored moments are day counts whose whole part is the
 * day and whose fraction is the time. The FloatStr functions parse such a count, make a QDateTime
 * of it and then write it by the user's locale or by a format string. Bad counts come back as an
 * error text, while bad US dates and No/Yes texts throw.
 */
#include "foundation/common/textroutines.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstring>

#include "foundation/common/globals.h"
#include "foundation/quenbyerror.h"

namespace {

// Day count 0; a count of 2 is therefore 1 January 1900.
const QDate kDayZero(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;

QString conversionError() { return QString::fromLatin1(kConversionError); }

// Day count of the general-format text, or NaN.
double dayCountOf(const QString& value) {
  double days = 0;
  // A text can parse as infinity or NaN, and neither names a day, so both are refused like
  // unreadable text.
  if (!StrToFloatUS(value, &days) || !std::isfinite(days)) return std::nan("");
  return days;
}

QChar dateSeparator(const QLocale& locale) {
  // The program's own setting wins; while it is null, the first character of the locale's short
  // date that is no letter serves, such as "." in "dd.MM.yyyy".
  if (!DateSeparator.isNull()) return DateSeparator;
  for (QChar c : locale.dateFormat(QLocale::ShortFormat)) {
    if (!c.isLetter()) return c;
  }
  return u'/';
}

QChar timeSeparator(const QLocale& locale) {
  for (QChar c : locale.timeFormat(QLocale::ShortFormat)) {
    if (!c.isLetter()) return c;
  }
  return u':';
}

QString localLongTime(const QLocale& locale, QTime time) {
  QString format = locale.timeFormat(QLocale::LongFormat);
  format.remove(u't');  // no time zone: moments are local
  // Trimming drops the blank that stood before the removed zone letter.
  return locale.toString(time, format.trimmed());
}

QString localDateTime(const QLocale& locale, const QDateTime& moment) {
  QString text = locale.toString(moment.date(), QLocale::ShortFormat);
  // Midnight is left out, so a count without a fraction shows as a date alone.
  if (moment.time() != QTime(0, 0)) text += u' ' + localLongTime(locale, moment.time());
  return text;
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

}  // namespace

// Works from the scientific form: its digits without the point and its exponent decide where the
// point goes. 1234.5 yields digits "12345" and exponent 3, so the point follows the fourth digit.
QString FloatToStrUS(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // Catches negative zero as well, which would otherwise come out as "-0".
  if (value == 0) return QStringLiteral("0");
  // 15 significant digits, through std::to_chars: the C library's formatting would take its
  // decimal point from the user's locale, and stored numbers always use ".".
  char buffer[40];
  // 14 decimals after the leading digit make the 15 digits; sign, point and a three-digit exponent
  // still fit the buffer easily.
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const QString scientific = QString::fromLatin1(buffer, written.ptr - buffer);
  const qsizetype e = scientific.indexOf(u'e');
  const int exponent = scientific.mid(e + 1).toInt();
  QString mantissa = scientific.left(e);
  const bool negative = mantissa.startsWith(u'-');
  if (negative) mantissa.remove(0, 1);
  QString digits = mantissa.remove(u'.');
  while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);
  QString text;
  // Plain notation covers exponents -5 to 14: 0.00001 stays as it is, while 1E-6 and 1E15 are
  // written with an exponent.
  if (exponent >= 15 || exponent < -5) {
    text = digits.left(1);
    if (digits.size() > 1) text += u'.' + digits.mid(1);
    text += u'E' + QString::number(exponent);
  } else if (exponent < 0) {
    // 0.00012 has exponent -4, so three zeros go between the point and "12".
    text = QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
  } else if (digits.size() <= exponent + 1) {
    // The zeros stripped above are put back where they carry magnitude: 1200 has digits "12" and
    // exponent 3, so two are added.
    text = digits + QString(exponent + 1 - digits.size(), u'0');
  } else {
    text = digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
  }
  return negative ? u'-' + text : text;
}

// On failure `value` keeps what it held; it may be null when only the check matters. A grouped
// number such as "1,234" is refused rather than read as 1234.
bool StrToFloatUS(const QString& text, double* value) {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double v = c.toDouble(text.trimmed(), &ok);
  if (ok && value) *value = v;
  return ok;
}

QDateTime DayCountToDateTime(double days) {
  double whole = std::trunc(days);
  // The fraction counts forward from midnight even when the day is negative: -1.25 is 29 December
  // 1899, 06:00.
  qint64 ms = std::llround(std::fabs(days - whole) * kMsPerDay);
  // Rounding can reach a whole day, which QTime cannot hold: 1.9999999999 rounds to 86400000 ms
  // and becomes day 2 at midnight.
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    whole += days < 0 ? -1 : 1;
  }
  // Held as UTC so that no daylight-saving gap can shift or void the wall-clock moment.
  return QDateTime(kDayZero.addDays(static_cast<qint64>(whole)),
                   QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

double DateTimeToDayCount(const QDateTime& moment) {
  const double days = static_cast<double>(kDayZero.daysTo(moment.date()));
  const double fraction = moment.time().msecsSinceStartOfDay() / static_cast<double>(kMsPerDay);
  // Before day zero the time is subtracted, to match DayCountToDateTime: 29 December 1899, 06:00
  // gives -1.25.
  return days >= 0 ? days + fraction : days - fraction;
}

// Walks the format in runs of one repeated letter, either case, whose length picks the form.
// "dd.mm.yyyy hh.mm" for 5 March 2024, 14:07 gives "05.03.2024 14.07": the second "mm" follows an
// hour.
QString FormatDateTime(const QString& format, const QDateTime& moment) {
  const QLocale locale;
  const QDate date = moment.date();
  const QTime time = moment.time();
  const QString lower = format.toLower();
  // Settled before the walk because the marker usually stands after the hour it affects.
  const bool twelveHour = lower.contains(QLatin1String("am/pm")) ||
                          lower.contains(QLatin1String("a/p")) ||
                          lower.contains(QLatin1String("ampm"));
  QString out;
  // "m" after an hour means minutes: only another letter in between makes it the month
  // again ("h:mm", "h.mm" and "h 'h' mm" all show minutes).
  bool afterHour = false;
  qsizetype i = 0;
  while (i < format.size()) {
    const QChar c = format[i];
    const QChar lc = c.toLower();
    if (c == u'\'' || c == u'"') {
      const qsizetype end = format.indexOf(c, i + 1);
      // A quote that is never closed takes the rest of the format literally.
      const qsizetype stop = end < 0 ? format.size() : end;
      out += format.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    // The markers are tested before the runs; otherwise their "m" would be taken for a month or
    // minutes.
    if (lower.mid(i, 5) == QLatin1String("am/pm")) {
      const QString marker = time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
      // The first two letters set the case: "AM/PM" gives "PM", any other spelling "pm".
      out += format.mid(i, 2) == QLatin1String("AM") ? marker.toUpper() : marker;
      i += 5;
      afterHour = false;
      continue;
    }
    if (lower.mid(i, 3) == QLatin1String("a/p")) {
      const QString marker = time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
      out += c.isUpper() ? marker.toUpper() : marker;
      i += 3;
      afterHour = false;
      continue;
    }
    if (lower.mid(i, 4) == QLatin1String("ampm")) {
      // This marker uses the locale's own words, unlike the two above.
      out += time.hour() < 12 ? locale.amText() : locale.pmText();
      i += 4;
      afterHour = false;
      continue;
    }
    qsizetype n = 1;
    while (i + n < format.size() && format[i + n].toLower() == lc) ++n;
    // A character outside Latin-1 becomes 0 here and is copied unchanged by the default case.
    const char letter = lc.toLatin1();
    bool hour = false;
    switch (letter) {
      case 'd':
        if (n == 1) out += QString::number(date.day());
        else if (n == 2) out += twoDigits(date.day());
        else if (n == 3) out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        else if (n == 4) out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        else if (n == 5) out += locale.toString(date, QLocale::ShortFormat);
        else out += locale.toString(date, QLocale::LongFormat);
        break;
      case 'm':
        if (afterHour) out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
        else if (n == 1) out += QString::number(date.month());
        else if (n == 2) out += twoDigits(date.month());
        else if (n == 3) out += locale.monthName(date.month(), QLocale::ShortFormat);
        else out += locale.monthName(date.month(), QLocale::LongFormat);
        break;
      case 'y':
        out += n <= 2 ? twoDigits(date.year() % 100)
                      : QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
        break;
      case 'h': {
        int h = time.hour();
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
        out += n == 1 ? QString::number(h) : twoDigits(h);
        hour = true;
        break;
      }
      // Minutes wherever it stands, with no need of an hour before it.
      case 'n':
        out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
        break;
      case 's':
        out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
        break;
      case 'z':
        out += n >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QChar(u'0'))
                      : QString::number(time.msec());
        break;
      case 't':
        out += n == 1 ? locale.toString(time, QLocale::ShortFormat) : localLongTime(locale, time);
        break;
      case 'c':
        out += localDateTime(locale, moment);
        break;
      case '/':
        // A run of separators is repeated at its own length, as the whole run is consumed at once.
        out += QString(n, dateSeparator(locale));
        break;
      case ':':
        out += QString(n, timeSeparator(locale));
        break;
      default:
        out += format.mid(i, n);
        break;
    }
    // Separators and blanks leave the flag alone, so only a letter run other than the hour ends
    // its effect.
    if (hour) afterHour = true;
    else if (lc.isLetter()) afterHour = false;
    i += n;
  }
  return out;
}

QString FloatStrToDateTimeStr(const QString& value, const QString& format) {
  // The marker for "no value" passes through, not reported as a conversion error.
  if (value == QLatin1String("N/A")) return value;
  const double days = dayCountOf(value);
  if (std::isnan(days)) return conversionError();
  const QDateTime moment = DayCountToDateTime(days);
  if (!moment.isValid()) return conversionError();
  return format.isEmpty() ? localDateTime(QLocale(), moment) : FormatDateTime(format, moment);
}

QString FloatStrToDateStr(const QString& value, const QString& format) {
  // A given format may ask for the time too, so only the default form is cut to the date here.
  if (value == QLatin1String("N/A") || !format.isEmpty())
    return FloatStrToDateTimeStr(value, format);
  const double days = dayCountOf(value);
  if (std::isnan(days)) return conversionError();
  const QDate date = DayCountToDateTime(days).date();
  return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : conversionError();
}

// Reads month/day or month/day/year; without a year the current one is taken.
QString USDateStrToLocal(const QString& text) {
  const QStringList parts = text.trimmed().split(u'/');
  QDate date;
  if (parts.size() == 2 || parts.size() == 3) {
    bool okMonth = false, okDay = false, okYear = true;
    const int month = parts[0].toInt(&okMonth);
    const int day = parts[1].toInt(&okDay);
    int year = QDate::currentDate().year();
    if (parts.size() == 3) {
      year = parts[2].toInt(&okYear);
      // A two-digit year is the one nearest to this year (within fifty years).
      if (okYear && parts[2].size() <= 2) {
        const int now = QDate::currentDate().year();
        // In 2024, "74" becomes 2074 and stays, while "75" becomes 2075, more than fifty years
        // ahead, and turns into 1975.
        year += now - now % 100;
        if (year > now + 50) year -= 100;
        else if (year <= now - 50) year += 100;
      }
    }
    // Impossible dates such as 2/30 yield an invalid QDate and are rejected below along with
    // unreadable parts.
    if (okMonth && okDay && okYear) date = QDate(year, month, day);
  }
  if (!date.isValid())
    throw QuenbyError(QStringLiteral("'%1' is not a valid date").arg(text));
  return QLocale().toString(date, QLocale::ShortFormat);
}

QString PadRight(const QString& text, int width, QChar fillChar) {
  // Text already wide enough is returned whole, never cut.
  return text.size() >= width ? text : text + QString(width - text.size(), fillChar);
}

QString PadLeft(const QString& text, int width, QChar fillChar) {
  return text.size() >= width ? text : QString(width - text.size(), fillChar) + text;
}

QString RemoveTrailing(const QString& tail, const QString& text) {
  // Every text ends with an empty tail and chopping it removes nothing, so the loop below would
  // never finish.
  if (tail.isEmpty()) return text;
  QString result = text;
  while (result.endsWith(tail)) result.chop(tail.size());
  return result;
}

QString NoYesToStr(TNoYes value) { return enumToStr(value); }

TNoYes StrToNoYes(const QString& text) {
  bool ok = false;
  // The fallback No never reaches the caller, because a failed lookup throws.
  const TNoYes value = strToEnum(text, TNoYes::No, &ok);
  if (!ok) throw QuenbyError(QStringLiteral("Invalid property element: %1").arg(text));
  return value;
}

// Compares with the plain decimal spelling, so "07" and "+7" are not texts of 7. `text` must be a
// terminated string.
bool IsTextOfNumber(const char* text, int number) {
  char digits[16];
  // to_chars writes no terminator, so one byte is held back for it; the longest int takes 11
  // characters.
  const auto written = std::to_chars(digits, digits + sizeof digits - 1, number);
  *written.ptr = 0;
  return std::strcmp(text, digits) == 0;
}
