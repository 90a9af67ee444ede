/*
 * Binds extension files to the shared loader and supplies the text of an empty one.
 */
#include "documents/vexo/vexopanelextension.h"

namespace vexoextdoc {

TXMLVexoPanelExtensionType LoadVexoPanelExtension(const QString& fileName) {
  return loadDocument<TXMLVexoPanelExtensionType>(fileName, "VexoPanelExtension");
}

QString NewVexoPanelExtensionDocument() {
  // XmlDocument reads and saves by this declared encoding, so the text must be stored as Latin-1.
  return QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
      "<VexoPanelExtension>\r\n"
      "\t<Correlations>\r\n"
      "\t</Correlations>\r\n"
      "\t<Zones>\r\n"
      "\t</Zones>\r\n"
      "</VexoPanelExtension>");
}

}  // namespace vexoextdoc
