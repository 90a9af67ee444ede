#include "documents/history/eventhistories.h"

namespace historydoc {

TXMLEventHistoriesType LoadEventHistories(const QString& fileName) {
  return loadDocument<TXMLEventHistoriesType>(fileName, "EventHistories");
}

}  // namespace historydoc
