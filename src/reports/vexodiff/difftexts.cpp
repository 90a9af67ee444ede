/*
 * Turns correlation masks, zone bits and IP-account numbers into the short lists the difference
 * report prints, and splits a long list over two lines. The functions share no state. FirstLine
 * and SecondLine each find the break anew, so both need the same text and width to join up without
 * loss or overlap.
 */
#include "reports/vexodiff/difftexts.h"

#include <QStringList>

#include "foundation/common/panelvalues.h"
#include "foundation/translation/resstrings.h"
#include "reports/frame/printhandlers.h"
#include "reports/vexo/correlationbits.h"

QString CorrelationListText(const QString& hex) {
  const CorrelationSet groups = CorrelationGroups(hex);
  QStringList parts;
  int group = 1;
  while (group <= kCorrelationGroups) {
    if (!InCorrelationGroup(groups, group)) {
      ++group;
      continue;
    }
    int last = group;
    while (InCorrelationGroup(groups, last + 1)) ++last;
    parts << (last > group ? QStringLiteral("%1-%2").arg(group).arg(last) : QString::number(group));
    group = last + 1;
  }
  return parts.join(u',');
}

namespace {

int breakAt(const QString& text, int width) {
  if (text.size() <= width) return int(text.size());
  const int comma = int(text.left(width).lastIndexOf(u','));
  // The comma stays on the first line: "10,20,30" at width 5 breaks at 3, giving "10," and
  // "20,30".
  return comma >= 0 ? comma + 1 : width;
}

}  // namespace

QString FirstLine(const QString& text, int width) { return text.left(breakAt(text, width)); }

QString SecondLine(const QString& text, int width) { return text.mid(breakAt(text, width)); }

QString ZoneListText(int first, int last, const QString& number) {
  bool ok = false;
  const qulonglong bits = number.trimmed().toULongLong(&ok);
  if (!ok) return {};
  QStringList zones;
  // Capping at 64 keeps the shift below the width of the type, beyond which it is undefined; for
  // the same reason first must be at least 1.
  for (int zone = first; zone <= last && zone <= 64; ++zone)
    if (bits & (qulonglong(1) << (zone - 1))) zones << QString::number(zone);
  return zones.join(u',');
}

QString IPAccountText(const QString& value) {
  const QString text = TranslateReportText(value);
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  if (!ok || number >= 256) return text;
  const QString accounts = IPAccountBitsToStr(uint8_t(number & 0xFF));
  return accounts == QLatin1String("None") ? TranslateString(accounts) : accounts;
}
