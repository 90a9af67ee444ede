/*
 * Reads compiled-in texts through one shared reader, the three resource functions differing only
 * in folder and error wording, and fills a template's markers from the caller's values.
 */
#include "documents/xml/templatetext.h"

#include <QDateTime>
#include <QFile>

#include "foundation/common/textroutines.h"
#include "foundation/quenbyerror.h"

namespace {

QString resourceText(const QString& path, const QString& missing) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw QuenbyError(missing);
  return QString::fromLatin1(file.readAll());
}

}  // namespace

QString templateResource(const QString& name) {
  return resourceText(QStringLiteral(":/templates/") + name,
                      QStringLiteral("The template %1 is missing").arg(name));
}

QString lookupResource(const QString& name) {
  return resourceText(QStringLiteral(":/lookups/") + name,
                      QStringLiteral("The table %1 is missing").arg(name));
}

QString transformResource(const QString& name) {
  return resourceText(QStringLiteral(":/transforms/") + name,
                      QStringLiteral("The transformation %1 is missing").arg(name));
}

// Reads the clock at each call, so places that must show the same moment need one shared result.
QString templateMoment() { return FloatToStrUS(DateTimeToDayCount(QDateTime::currentDateTime())); }

QString fillTemplate(const QString& text, const QHash<QString, QString>& values) {
  QString filled;
  filled.reserve(text.size() + 1024);
  qsizetype from = 0;
  for (;;) {
    const qsizetype open = text.indexOf(u'%', from);
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'%', open + 1);
    // A last "%" without a partner ends the search and stays in the text as it is.
    if (close < 0) break;
    const QString key = text.mid(open + 1, close - open - 1);
    const auto value = values.constFind(key);
    // Any two "%" in turn enclose a key: "50% of %Key%" looks up " of " and fails here.
    if (value == values.constEnd())
      throw QuenbyError(QStringLiteral("A template names the unknown value %1").arg(key));
    // For "a%K%b", open is 1 and close 3: "a" and K's value are added, and the search resumes at
    // 4.
    filled += QStringView(text).mid(from, open - from);
    filled += *value;
    from = close + 1;
  }
  filled += QStringView(text).mid(from);
  return filled;
}
