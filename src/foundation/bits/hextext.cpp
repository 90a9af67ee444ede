/*
 * Converts digit text between base two and base sixteen, four binary digits to one hexadecimal
 * digit, and trims leading zeros; the functions keep no state and build new strings.
 */
#include "foundation/bits/hextext.h"

#include "foundation/quenbyerror.h"

QString BinToHex(const QString& bin) {
  for (QChar c : bin) {
    if (c != u'0' && c != u'1') throw QuenbyError(QStringLiteral("Not a binary"));
  }
  // For "10110" the remainder is 1, so (4 - 1) % 4 = 3 zeros go in front and "00010110" gives
  // "16"; the outer % 4 turns a would-be 4 into 0.
  const QString padded = QString((4 - bin.size() % 4) % 4, u'0') + bin;
  QString hex;
  hex.reserve(padded.size() / 4);
  for (qsizetype i = 0; i < padded.size(); i += 4) {
    int value = 0;
    for (qsizetype k = i; k < i + 4; ++k) value = value * 2 + (padded[k] == u'1' ? 1 : 0);
    hex.append(QChar::fromLatin1("0123456789ABCDEF"[value]));
  }
  return hex;
}

QString HexToBin(const QString& hex) {
  QString bin;
  bin.reserve(hex.size() * 4);
  for (QChar c : hex) {
    const int value = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
    if (value < 0 || c.unicode() > 0x7f) continue;
    for (int bit = 3; bit >= 0; --bit) bin.append((value >> bit) & 1 ? u'1' : u'0');
  }
  return bin;
}

QString StripLeadingZeros(const QString& text) {
  // Sizes are signed, so an empty text gives the bound -1 and the loop does not run.
  qsizetype start = 0;
  while (start < text.size() - 1 && text[start] == u'0') ++start;
  return text.mid(start);
}
