#include "documents/history/eventhistories.h"

#include "documents/xml/templatetext.h"

namespace historydoc {

TXMLEventHistoriesType LoadEventHistories(const QString& fileName) {
  return loadDocument<TXMLEventHistoriesType>(fileName, "EventHistories");
}

QString NewEventHistoriesDocument() {
  return templateResource(QStringLiteral("NewEventHistories.xml"));
}

}  // namespace historydoc
