/*
 * Opens an existing users file, starts an empty users document in memory, or returns the starting
 * text; the first two hand back the same typed root.
 */
#include "documents/users/users.h"

#include "documents/xml/templatetext.h"

namespace usersdoc {

TXMLUsersType LoadUsers(const QString& fileName) {
  return loadDocument<TXMLUsersType>(fileName, "Users");
}

TXMLUsersType NewUsers(const QString& fileName) {
  const XmlDocumentPtr document = XmlDocument::create();
  document->setFileName(fileName);
  const auto users = bindRoot<TXMLUsersType>(document, "Users");
  users.Set_NextID(0);
  return users;
}

QString NewUsersDocument() { return templateResource(QStringLiteral("NewUsers.xml")); }

}  // namespace usersdoc
