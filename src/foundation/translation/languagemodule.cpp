/*
 * Builds the path of a language's module file and reads such a file into a list of texts, where
 * index 0 is the line after the header. Loading decodes the whole file, splits it, checks the
 * header and then undoes the escapes line by line. Every failure throws the same error, so a
 * caller gets a complete list or none.
 */
#include "foundation/translation/languagemodule.h"

#include <QFile>
#include <QStringDecoder>

#include "foundation/quenbyerror.h"
#include "foundation/translation/localeids.h"

namespace {

constexpr char kHeader[] = "QUENBY LANGUAGE MODULE 1";

// Undoes the escapes of one line; false for a backslash that starts no known escape.
bool unescape(const QString& line, QString* text) {
  text->clear();
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line[i] != u'\\') {
      text->append(line[i]);
      continue;
    }
    // Stepping onto the escaped character consumes it, so two backslashes and an n give a
    // backslash and an n, not a line feed.
    if (++i == line.size()) return false;
    switch (line[i].unicode()) {
      case 'n': text->append(u'\n'); break;
      case 'r': text->append(u'\r'); break;
      case 't': text->append(u'\t'); break;
      case '\\': text->append(u'\\'); break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

QString LanguageModuleFileName(const QString& folder, TLanguage language) {
  return folder + QStringLiteral("/Quenby") + ModuleExtension(language);
}

QStringList LoadLanguageModule(const QString& fileName) {
  const QuenbyError cannotLoad(QStringLiteral("Cannot load library %1").arg(fileName));
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw cannotLoad;
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString content = utf8(file.readAll());
  if (utf8.hasError() || file.error() != QFileDevice::NoError) throw cannotLoad;

  QStringList lines = content.split(u'\n');
  // Just one empty piece goes: a header followed by two line breaks still yields one empty text.
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();  // final line break
  for (QString& line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
  }
  if (lines.isEmpty() || lines.first() != QLatin1String(kHeader)) throw cannotLoad;

  QStringList texts;
  texts.reserve(lines.size() - 1);
  QString text;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (!unescape(lines[i], &text)) throw cannotLoad;
    texts.append(text);
  }
  return texts;
}
