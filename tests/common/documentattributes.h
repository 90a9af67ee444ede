#pragma once

// Every attribute of an XML document by its place ("Panel[0]/Zones[0]/Zone[2]@Name") and its
// value as written, for comparing two states of one document attribute by attribute.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <map>
#include <vector>

inline std::map<QString, QString> DocumentAttributes(const QByteArray& document) {
  std::map<QString, QString> out;
  QXmlStreamReader xml(document);
  QStringList path;
  std::vector<std::map<QString, int>> seen(1);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QString name = xml.name().toString();
      path << QStringLiteral("%1[%2]").arg(name).arg(seen.back()[name]++);
      seen.emplace_back();
      for (const QXmlStreamAttribute& a : xml.attributes())
        out[path.join(u'/') + u'@' + a.name().toString()] = a.value().toString();
    } else if (xml.isEndElement()) {
      path.removeLast();
      seen.pop_back();
    }
  }
  return out;
}
