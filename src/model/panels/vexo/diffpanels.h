#pragma once

// The two panel objects the addressable difference report sets side by side: the panel
// object read from the hardware (actual) and the project's panel object (expected). The
// main window's difference command sets both before it asks the expected panel for its
// difference report; nullptr while no comparison is under way. Not owned.

class TVexoPanel;

extern TVexoPanel* DiffActualPanel;
extern TVexoPanel* DiffExpectedPanel;
