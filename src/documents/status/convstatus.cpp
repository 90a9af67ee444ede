#include "documents/status/convstatus.h"

#include "documents/builtin/smalltemplates.h"

namespace convstatusdoc {

namespace {
constexpr const char* kUnattended = "UnattendedDownload";
constexpr const char* kUnattendedOld = "UnattendedDownLoad";
}  // namespace

QString TXMLStatusPanelType::Get_UnattendedDownload() const {
  // The built-in template of older releases wrote the capital "L"; a file of either spelling
  // reads, and the current spelling wins when both are there.
  const pugi::xml_node element = node();
  if (!element.attribute(kUnattended) && element.attribute(kUnattendedOld)) {
    return QString::fromLatin1(element.attribute(kUnattendedOld).value());
  }
  return readAttribute(kUnattended, XmlKind::Ansi, Text);
}

void TXMLStatusPanelType::Set_UnattendedDownload(const QString& value) const {
  writeAttribute(kUnattended, XmlKind::Ansi, Text, value);
}

TXMLStatusType LoadStatus(const QString& fileName) {
  return loadDocument<TXMLStatusType>(fileName, "Status");
}

TXMLStatusType NewStatus(const QString& fileName) {
  return bindRoot<TXMLStatusType>(XmlDocument::parse(NewPanelStatusDocument().toLatin1(), fileName),
                                  "Status");
}

}  // namespace convstatusdoc
