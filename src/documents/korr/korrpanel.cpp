/*
 * Opens a Korr panel document, checking its root tag only.
 */
#include "documents/korr/korrpanel.h"

namespace korrdoc {

TXMLPanelType LoadKorrPanel(const QString& fileName) {
  return loadDocument<TXMLPanelType>(fileName, "Panel");
}

}  // namespace korrdoc
