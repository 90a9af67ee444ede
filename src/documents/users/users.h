#pragma once

#include "documents/xml/xmlelement.h"

// "Users.XML": the accounts that may log on. Every text attribute holds the string
// cipher's output for its plain text (an empty text stays empty); this binding stores and
// hands over the enciphered texts unchanged, the user list enciphers and deciphers.
namespace usersdoc {

class TXMLUserProjType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(Name, Ansi, Text)  // a project assigned to the user
};

class TXMLUserProjsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(UserProj, TXMLUserProjType)
};

class TXMLUserType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(id, Int, Value)  // unique, never reused
  QUENBY_XML_ATTR(UserName, Ansi, Text)
  QUENBY_XML_ATTR(LastName, Ansi, Text)
  QUENBY_XML_ATTR(FirstName, Ansi, Text)
  QUENBY_XML_ATTR(Phone, Ansi, Text)
  QUENBY_XML_ATTR(EMail, Ansi, Text)
  QUENBY_XML_ATTR(ResetPassword, Ansi, Text)
  QUENBY_XML_ATTR(ChangePassword, Ansi, Text)  // a TNoYes value name
  QUENBY_XML_ATTR(Authority, Ansi, Text)       // a TAuthority value name
  QUENBY_XML_ATTR(Password, Ansi, Text)
  QUENBY_XML_CHILD(UserProjs, TXMLUserProjsType)
};

class TXMLUsersType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(NextID, Int, Value)  // the number of the most recently created user
  QUENBY_XML_ITEMS(User, TXMLUserType)
};

TXMLUsersType LoadUsers(const QString& fileName);

// An empty users document in memory, for when the users file does not exist: declaration
// version "1.0" without encoding, NextID "0" so that the first user created gets number 1,
// and `fileName` as the file it is saved to.
TXMLUsersType NewUsers(const QString& fileName);

// The text of the users file before any user exists: NextID "0".
QString NewUsersDocument();

}  // namespace usersdoc
