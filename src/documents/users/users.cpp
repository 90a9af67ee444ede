#include "documents/users/users.h"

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

}  // namespace usersdoc
