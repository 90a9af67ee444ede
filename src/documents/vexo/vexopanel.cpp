/*
 * Opens a panel document whole or through its root start tag alone, builds the text of a new panel
 * from a template, and tells whether a panel carries the current data version.
 */
#include "documents/vexo/vexopanel.h"

#include "documents/xml/templatetext.h"
#include "foundation/cipher/stringcipher.h"
#include "documents/xml/xmlescape.h"

namespace vexodoc {

namespace {

// The default passwords of a new panel.
constexpr const char* kPanelPassword = "5860";
constexpr const char* kLevel1Password = "8157";
constexpr const char* kAnnunciatorPassword = "6048";

}  // namespace

TXMLVexoPanelType LoadVexoPanel(const QString& fileName) {
  return loadDocument<TXMLVexoPanelType>(fileName, "VexoPanel");
}

TXMLVexoPanelType LoadVexoPanelRoot(const QString& fileName) {
  return bindRoot<TXMLVexoPanelType>(XmlDocument::loadRootStartTag(fileName), "VexoPanel");
}

QString NewVexoPanelDocument(const QString& panelName, const QString& model) {
  const QString moment = templateMoment();
  // The panel name and model come from the caller and are escaped, since a raw ampersand or quote
  // would break the attribute they fill. One default password serves three entries: current, old
  // and level 2.
  const QHash<QString, QString> values{
      {QStringLiteral("PanelName"), EscapeXmlAttribute(panelName)},
      {QStringLiteral("Model"), EscapeXmlAttribute(model)},
      {QStringLiteral("Moment"), moment},
      {QStringLiteral("Password"), EncryptString(kPanelPassword)},
      {QStringLiteral("OldPassword"), EncryptString(kPanelPassword)},
      {QStringLiteral("Level1Password"), EncryptString(kLevel1Password)},
      {QStringLiteral("Level2Password"), EncryptString(kPanelPassword)},
      {QStringLiteral("AnnunciatorPassword"), EncryptString(kAnnunciatorPassword)},
  };
  return fillTemplate(templateResource(QStringLiteral("NewVexoPanel.xml")), values);
}

// Tests for equality, not order, so a panel with a newer version also counts as not updated.
bool PanelXmlIsUpdated(const TXMLVexoPanelType& panel) {
  return panel.Get_CUDBVersion() == QLatin1String(kCurrentDataVersion);
}

}  // namespace vexodoc
