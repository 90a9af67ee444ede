/*
 * Opens project documents and builds the text of a new one from a template; saving that text is
 * left to the caller.
 */
#include "documents/project/project.h"

#include "documents/xml/templatetext.h"
#include "documents/xml/xmlescape.h"

namespace projectdoc {

TXMLProjectType LoadProject(const QString& fileName) {
  return loadDocument<TXMLProjectType>(fileName, "Project");
}

QString NewProjectDocument(const QString& Name, const QString& Version) {
  // Name and Version are free text, so a quote or ampersand left unescaped would break the markup.
  return fillTemplate(templateResource(QStringLiteral("NewProject.xml")),
                      {{QStringLiteral("Name"), EscapeXmlAttribute(Name)},
                       {QStringLiteral("Version"), EscapeXmlAttribute(Version)},
                       {QStringLiteral("StartDate"), templateMoment()}});
}

}  // namespace projectdoc
