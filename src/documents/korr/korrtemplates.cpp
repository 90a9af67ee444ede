/*
 * Builds the text of a new Korr-family panel by filling one of three resource templates, chosen by
 * size class. The public functions only pick the resource; the shared helper supplies the same
 * five values to each.
 */
#include "documents/korr/korrtemplates.h"

#include <QHash>

#include "documents/xml/templatetext.h"
#include "foundation/cipher/stringcipher.h"
#include "documents/xml/xmlescape.h"

namespace korrdoc {

namespace {

constexpr const char* kAccessCode = "8157";

QString fill(const char* resource, const QString& model) {
  // Read separately from the last change, so the two moments may differ slightly.
  const QString startDate = templateMoment();
  const QString lastModified = templateMoment();
  // The keys must match the placeholder names in the templates. The model name is escaped because
  // it goes into an attribute value.
  return fillTemplate(templateResource(QString::fromLatin1(resource)),
                      {{QStringLiteral("Model"), EscapeXmlAttribute(model)},
                       {QStringLiteral("StartDate"), startDate},
                       {QStringLiteral("LastModified"), lastModified},
                       {QStringLiteral("AccessCode"), EncryptString(kAccessCode)},
                       {QStringLiteral("OldAccessCode"), EncryptString(kAccessCode)}});
}

}  // namespace

QString NewKorr302PanelDocument(const QString& Model) { return fill("NewKorr302Panel.xml", Model); }
QString NewKorr502PanelDocument(const QString& Model) { return fill("NewKorr502Panel.xml", Model); }
QString NewKorr1004PanelDocument(const QString& Model) {
  return fill("NewKorr1004Panel.xml", Model);
}

}  // namespace korrdoc
