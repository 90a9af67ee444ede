/*
 * Opens a validation file and hands back its root as a typed element.
 */
#include "documents/validation/projectvalidation.h"

namespace validationdoc {

TXMLProjectValidationType LoadProjectValidation(const QString& FileName) {
  return loadDocument<TXMLProjectValidationType>(FileName, "ProjectValidation");
}

}  // namespace validationdoc
