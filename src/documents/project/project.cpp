#include "documents/project/project.h"

namespace projectdoc {

TXMLProjectType LoadProject(const QString& fileName) {
  return loadDocument<TXMLProjectType>(fileName, "Project");
}

}  // namespace projectdoc
