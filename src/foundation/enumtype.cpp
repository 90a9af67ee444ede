/*
 * Parses an enumerator list once into names by ordinal and a hash back from name to ordinal, so
 * look-ups in both directions never touch the declaration again.
 */
#include "foundation/enumtype.h"

EnumType::EnumType(const char* typeName, const char* declaration)
    : typeName_(QString::fromLatin1(typeName)) {
  int next = 0;
  const QStringList parts = QString::fromLatin1(declaration).split(',', Qt::SkipEmptyParts);
  for (const QString& raw : parts) {
    QString part = raw.trimmed();
    if (part.isEmpty()) continue;
    int ordinal = next;
    const int eq = part.indexOf('=');
    if (eq >= 0) {
      ordinal = part.mid(eq + 1).trimmed().toInt(nullptr, 0);
      part = part.left(eq).trimmed();
    }
    while (names_.size() <= ordinal) names_.append(QString());
    names_[ordinal] = part;
    // "A = 0, B, C = 5" gives ordinals 0, 1 and 5, with 2 to 4 left empty.
    next = ordinal + 1;
  }
  for (int i = 0; i < names_.size(); ++i) {
    // Gaps are kept out of the hash, and going upwards lets the lowest ordinal win a repeated
    // name.
    const NoCaseKey key{names_[i]};
    if (!key.text().isEmpty() && !ordinals_.contains(key)) ordinals_.insert(key, i);
  }
}

QString EnumType::valueName(int ordinal) const {
  if (ordinal < 0 || ordinal >= names_.size()) return QString();
  return names_[ordinal];
}

int EnumType::ordinalOf(const QString& name) const {
  if (name.isEmpty()) return -1;
  return ordinals_.value(NoCaseKey{name}, -1);
}
