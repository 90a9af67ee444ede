#include "model/properties/vexo/correlationgrouplist.h"

namespace {

constexpr int kMaxLine = 75;

}  // namespace

QString GetCorrelationGroupList(const QString& Value) {
  QString result;
  QString line;  // the line being filled, not yet in result
  for (int i = 0; i < Value.size(); ++i) {
    if (Value.at(i) != u'1') continue;
    const QString item = (line.isEmpty() && result.isEmpty() ? QString() : QStringLiteral(",")) +
                         QString::number(i + 1);
    // The comma stays at the end of the line it follows, so a line keeps room for it; the
    // number starts the next line when it would not leave that room.
    if (!line.isEmpty() && line.size() + item.size() + 1 > kMaxLine) {
      result += line + QStringLiteral(",\r\n");
      line = item.mid(1);
    } else {
      line += item;
    }
  }
  return result + line;
}
