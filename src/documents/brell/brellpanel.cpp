/*
 * Opens panel documents by their root element and makes the text of new ones. The three functions
 * for new documents differ just in the template they name; one helper supplies the values for all
 * of them.
 */
#include "documents/brell/brellpanel.h"

#include "documents/xml/templatetext.h"
#include "foundation/cipher/stringcipher.h"

namespace brelldoc {

namespace {

// The access code of a new panel.
constexpr const char* kDefaultAccessCode = "7305862";

QString newDocument(const char* templateName) {
  const QString startDate = templateMoment();
  // Both access codes start from the same default, so a new panel has no separate earlier code.
  const QHash<QString, QString> values{
      {QStringLiteral("StartDate"), startDate},
      {QStringLiteral("LastModified"), templateMoment()},
      {QStringLiteral("AccessCode"), EncryptString(kDefaultAccessCode)},
      {QStringLiteral("OldAccessCode"), EncryptString(kDefaultAccessCode)},
  };
  return fillTemplate(templateResource(QLatin1String(templateName)), values);
}

}  // namespace

TXMLPanelType LoadConvPanel(const QString& fileName) {
  return loadDocument<TXMLPanelType>(fileName, "Panel");
}

QString NewBrell302PanelDocument() { return newDocument("NewBrell302Panel.xml"); }
QString NewBrell502PanelDocument() { return newDocument("NewBrell502Panel.xml"); }
QString NewBrell1004PanelDocument() { return newDocument("NewBrell1004Panel.xml"); }

}  // namespace brelldoc
