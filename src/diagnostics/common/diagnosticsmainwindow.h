#pragma once

#include <functional>

class TVexoPanel;

// What the diagnostics ask of the main window, which sits above them: the panel selected in
// its project tree, whose database version picks the record layouts and lookup tables, and the
// redraw of the LEDs of its panel image from the newest loop status. The shell sets both when
// it starts; while one is unset the diagnostics go on without it (no panel reads as database
// version 0, and no panel image is redrawn).
struct TDiagnosticsMainWindow {
  // The selected addressable panel; nullptr while none is selected.
  std::function<TVexoPanel*()> CurrentPanel;
  // Lights the panel image's LEDs from TPanelStatus::LedStatus.
  std::function<void()> UpdateVexoFacia;
};

// The process-wide link, as the diagnostic singletons are process-wide.
TDiagnosticsMainWindow& DiagnosticsMainWindow();

// The selected panel's Database_Version as a number: 0 when no panel is selected or its text
// is no number. Read anew at every use, as the selection may change between two replies.
int CurrentDatabaseVersion();

// The selected panel reports in the four-loop layout (database version 18 and later).
bool CurrentPanelHasFourLoops();
