/*
 * Opens the internal-point numbering table and supplies its built-in text from the lookup
 * resources.
 */
#include "documents/internalpoints/internalpoints.h"

#include "documents/xml/templatetext.h"

namespace internalpointsdoc {

TXMLInternalPointsType LoadInternalPoints(const QString& fileName) {
  return loadDocument<TXMLInternalPointsType>(fileName, "InternalPoints");
}

QString DefaultInternalPointsDocument() {
  return lookupResource(QStringLiteral("InternatlPoints.XML"));
}

}  // namespace internalpointsdoc
