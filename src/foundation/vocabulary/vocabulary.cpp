/*
 * Loads the English texts from a resource built into the program and keeps them for the whole run.
 * Each line is decoded strictly, because a text dropped or misread would shift or spoil the
 * positions translation relies on.
 */
#include "foundation/vocabulary/vocabulary.h"

#include <QFile>

#include "foundation/quenbyerror.h"

namespace {

QString badLine(int number) {
  return QStringLiteral("The built-in vocabulary is damaged at line %1").arg(number);
}

// One text per line between double quotes; "#" starts a comment line. Escapes: \r, \n,
// \t, \\ and \uXXXX.
QString decodeLine(const QString& line, int number) {
  // The size test rejects a lone quote, which would otherwise count as both the opening and the
  // closing one.
  if (line.size() < 2 || !line.startsWith('"') || !line.endsWith('"'))
    throw QuenbyError(badLine(number));
  QString text;
  const qsizetype end = line.size() - 1;
  for (qsizetype i = 1; i < end; ++i) {
    const QChar ch = line[i];
    if (ch != '\\') {
      text += ch;
      continue;
    }
    if (++i >= end) throw QuenbyError(badLine(number));
    switch (line[i].unicode()) {
      case 'r':
        text += '\r';
        break;
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case '\\':
        text += '\\';
        break;
      case 'u': {
        bool ok = false;
        const ushort code = i + 4 < end ? line.mid(i + 1, 4).toUShort(&ok, 16) : 0;
        if (!ok) throw QuenbyError(badLine(number));
        text += QChar(code);
        i += 4;
        break;
      }
      default:
        throw QuenbyError(badLine(number));
    }
  }
  return text;
}

QStringList loadVocabulary() {
  QFile file(QStringLiteral(":/vocabulary/english.txt"));
  if (!file.open(QIODevice::ReadOnly))
    throw QuenbyError(QStringLiteral("The built-in vocabulary is missing"));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  QStringList texts;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    // Skipped lines take no position but still count in the line number reported; a line holding
    // just "" does add an empty text.
    if (line.isEmpty() || line.startsWith('#')) continue;
    texts.append(decodeLine(line, i + 1));
  }
  return texts;
}

}  // namespace

const QStringList& vocabularyTexts() {
  static const QStringList texts = loadVocabulary();
  return texts;
}
