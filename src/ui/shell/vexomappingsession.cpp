/*
 * Forwards the mapping's messages to the Communication Status window's log.
 */
#include "ui/shell/vexomappingsession.h"

#include "ui/commwindows/commstatusform.h"

void TVexoMappingSession::AddCommStatusMessage(const QString& text) {
  GetCommStatusForm()->AddCommStatusMessage(text);
}
