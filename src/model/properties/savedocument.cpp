/*
 * Saves a bound element's document, turning a QuenbyError thrown on the way into false.
 */
#include "model/properties/savedocument.h"

#include "foundation/quenbyerror.h"

bool SaveBoundDocument(const XmlElement& root, const QString& fileName, QString* reason) {
  // Here `reason` stays untouched, unlike after a caught error.
  if (root.isNull()) return false;
  try {
    root.Refresh();
    root.OwnerDocument().saveToFile(fileName);
    return true;
  } catch (const QuenbyError& error) {
    if (reason) *reason = error.text();
    return false;
  }
}
