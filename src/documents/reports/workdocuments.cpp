/*
 * Opens the work documents of the configuration and difference reports, each bound to its root
 * type by tag.
 */
#include "documents/reports/correlationsdoc.h"
#include "documents/reports/loopsdoc.h"
#include "documents/reports/userkeysdoc.h"

namespace correlationsdoc {

TXMLCorrelationsType LoadCorrelations(const QString& fileName) {
  // The capital C matters: lower-case correlations is an element inside a user-key document.
  return loadDocument<TXMLCorrelationsType>(fileName, "Correlations");
}

}  // namespace correlationsdoc

namespace userkeysdoc {

TXMLUserKeysType LoadUserKeys(const QString& fileName) {
  return loadDocument<TXMLUserKeysType>(fileName, "UserKeys");
}

}  // namespace userkeysdoc

namespace loopsdoc {

TXMLLoopsType LoadLoops(const QString& fileName) {
  return loadDocument<TXMLLoopsType>(fileName, "Loops");
}

}  // namespace loopsdoc
