/*
 * Cleans a project name while it is edited, by rewriting the text in place and accepting the
 * result.
 */
#include "ui/shell/projectnamevalidator.h"

bool ProjectNameValidator::IsRefused(QChar c) {
  const char16_t code = c.unicode();
  return (code >= 33 && code <= 44) || code == 46 || code == 47 || (code >= 58 && code <= 60) ||
         (code >= 62 && code <= 64) || code == 92 || code == 94 || (code >= 123 && code <= 126) ||
         code == 0;
}

QString ProjectNameValidator::Filter(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  for (QChar c : text) {
    if (c == u' ')
      kept += u'_';
    else if (!IsRefused(c))
      kept += c;
  }
  return kept;
}

QValidator::State ProjectNameValidator::validate(QString& input, int& pos) const {
  // Rewrites what was typed or pasted; the cursor keeps its place among the kept characters.
  const QString before = input.left(pos);
  input = Filter(input);
  // With "a/b c" and the cursor after the b, the part before it filters to "ab", so pos goes from
  // 3 to 2 in "ab_c".
  pos = Filter(before).size();
  return Acceptable;
}
