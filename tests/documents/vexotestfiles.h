#pragma once

#include <QFile>
#include <QStringList>

#include "common/temphome.h"
#include "documents/xml/xmlelement.h"

// A file of the temporary data folder holding `bytes`; its full name.
inline QString writeFile(const TempHome& home, const QString& name, const QByteArray& bytes) {
  QFile file(home.file(name));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return file.fileName();
}

// The bytes of a file.
inline QByteArray readFile(const QString& name) {
  QFile file(name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// Saves the element's document to the file it came from and returns that file's name, to
// be opened again.
inline QString saved(const XmlElement& element) {
  element.OwnerDocument().saveToFile();
  return element.OwnerDocument().fileName();
}

// The tags of the node's child elements, in document order.
inline QStringList childTags(pugi::xml_node node) {
  QStringList tags;
  for (pugi::xml_node child : node.children()) tags << QString::fromUtf8(child.name());
  return tags;
}
