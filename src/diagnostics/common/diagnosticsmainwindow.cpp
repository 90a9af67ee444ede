/*
 * Answers questions about the selected panel through a callback held in one process-wide link,
 * going from the panel to its database version and from that to the loop layout.
 */
#include "diagnostics/common/diagnosticsmainwindow.h"

#include "documents/lookups/lookups.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexopanel.h"

TDiagnosticsMainWindow& DiagnosticsMainWindow() {
  static TDiagnosticsMainWindow link;
  return link;
}

int CurrentDatabaseVersion() {
  const TDiagnosticsMainWindow& link = DiagnosticsMainWindow();
  // Calling an empty std::function throws, so it is tested first.
  TVexoPanel* panel = link.CurrentPanel ? link.CurrentPanel() : nullptr;
  if (!panel || !panel->PropPanel()) return 0;
  return panel->PropPanel()->Database_Version().trimmed().toInt();
}

bool CurrentPanelHasFourLoops() {
  return UsesFourLoopLookups(QString::number(CurrentDatabaseVersion()));
}
