#pragma once

class ReportRegistry;

// Registers the addressable panels' history, walk-test, device status and sensitivity reports
// and their filter dialogs: the walk-test, device status and sensitivity dialogs are made once
// and keep the user's last choices while the registry lives; the history dialog is made anew
// for each use.
void RegisterVexoListReports(ReportRegistry& registry);
