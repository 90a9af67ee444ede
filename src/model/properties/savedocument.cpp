#include "model/properties/savedocument.h"

#include "foundation/quenbyerror.h"

bool SaveBoundDocument(const XmlElement& root, const QString& fileName) {
  if (root.isNull()) return false;
  try {
    root.Refresh();
    root.OwnerDocument().saveToFile(fileName);
    return true;
  } catch (const QuenbyError&) {
    return false;
  }
}
