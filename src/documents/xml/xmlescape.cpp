/*
 * Copies the text one UTF-16 unit at a time, replacing each character that has a case with its
 * reference.
 */
#include "documents/xml/xmlescape.h"

QString EscapeXmlAttribute(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&':
        escaped += QLatin1String("&amp;");
        break;
      case '<':
        escaped += QLatin1String("&lt;");
        break;
      case '>':
        escaped += QLatin1String("&gt;");
        break;
      case '"':
        escaped += QLatin1String("&quot;");
        break;
      // An XML parser normalizes a literal tab or line break in an attribute value to a space; a
      // character reference survives.
      case '\t':
        escaped += QLatin1String("&#9;");
        break;
      case '\n':
        escaped += QLatin1String("&#10;");
        break;
      case '\r':
        escaped += QLatin1String("&#13;");
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}
