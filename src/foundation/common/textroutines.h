#pragma once

// Number and date texts in the fixed "en-US" form that documents store ("." as decimal
// point, whatever the user's locale), and small text helpers.

#include <QDateTime>
#include <QStringView>
#include <algorithm>
#include <cstring>
#include <QString>

#include "foundation/types.h"

// The text every number or date routine here gives when its input cannot be converted.
inline constexpr const char* kConversionError = "Conversion Error";

// A number in the general format: up to 15 significant digits, "." as decimal point, no
// thousands separator, scientific notation ("1E20", "1.5E-6") only for very large or very
// small values.
QString FloatToStrUS(double value);

// Reads a number written with "." as decimal point; false when the text is not one.
bool StrToFloatUS(const QString& text, double* value);

// Moment of a day count (days since 30 December 1899, the fraction being the time of day),
// and back. The moment is wall-clock date and time, held with a UTC time spec.
QDateTime DayCountToDateTime(double days);
double DateTimeToDayCount(const QDateTime& moment);

// A stored day count shown in the user's local format: with `format` (date-time format
// letters d, m, y, h, n, s, z, am/pm, quoted literals) when given, else as local date and
// time. "N/A" comes back unchanged; any other text that is no number gives "Conversion
// Error".
QString FloatStrToDateTimeStr(const QString& value, const QString& format);
// As FloatStrToDateTimeStr, but without a format it gives the local date only.
QString FloatStrToDateStr(const QString& value, const QString& format);
// A date written month/day/year as the user's local short date; throws QuenbyError when
// the text is no such date.
QString USDateStrToLocal(const QString& text);

// Formats a moment with date-time format letters in the user's locale (see
// FloatStrToDateTimeStr).
QString FormatDateTime(const QString& format, const QDateTime& moment);

// Appends (prepends) fillChar until the text is `width` characters long; a longer text is
// returned unchanged.
QString PadRight(const QString& text, int width, QChar fillChar = u' ');
QString PadLeft(const QString& text, int width, QChar fillChar = u' ');
// Removes every repetition of `tail` from the end of `text`; an empty tail changes nothing.
QString RemoveTrailing(const QString& tail, const QString& text);

// Whether the text is the digits of the number as a number's text is written (a minus in front
// where negative, no leading zero, nothing else): the text a read converts to the number.
bool IsTextOfNumber(const char* text, int number);

QString NoYesToStr(TNoYes value);
// The value whose name equals the text ignoring letter case; throws QuenbyError otherwise.
TNoYes StrToNoYes(const QString& text);

// Whether two texts are equal ignoring letter case. Texts of different lengths are told apart
// before any letter is compared, and texts of plain ASCII are compared letter by letter,
// which matters where names are looked up many times over; a text with any other character
// where the two differ is compared whole by the general folding.
inline bool sameTextNoCase(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  const QChar* x = a.constData();
  const QChar* y = b.constData();
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t c = x[i].unicode();
    char16_t d = y[i].unicode();
    if (c == d) continue;
    if (c >= 0x80 || d >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
    if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
    if (d >= u'A' && d <= u'Z') d += u'a' - u'A';
    if (c != d) return false;
  }
  return true;
}

// The order of two texts ignoring letter case, as QString::compare ignoring case orders them
// (below, equal or above 0), found letter by letter without its general folding while both
// texts are ASCII: property objects keep sorted lists of thousands of such keys. Texts often
// share a long beginning ("Device_Type|..."), so equal ASCII letters are passed over first.
inline int compareTextNoCase(QStringView a, QStringView b) {
  const qsizetype common = std::min(a.size(), b.size());
  const QChar* x = a.data();
  const QChar* y = b.data();
  qsizetype i = 0;
  // Four equal ASCII units at a time while there are four.
  for (; i + 4 <= common; i += 4) {
    quint64 p, q;
    std::memcpy(&p, x + i, sizeof p);
    std::memcpy(&q, y + i, sizeof q);
    if (p != q || (p & 0xFF80FF80FF80FF80ULL) != 0) break;
  }
  for (; i < common; ++i) {
    char16_t c = x[i].unicode();
    char16_t d = y[i].unicode();
    if (c == d && c < 0x80) continue;
    if (c >= 0x80 || d >= 0x80) return a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive);
    if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
    if (d >= u'A' && d <= u'Z') d += u'a' - u'A';
    if (c != d) return c < d ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}
