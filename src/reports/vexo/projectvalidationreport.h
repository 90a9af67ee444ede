#pragma once

// The project validation report of an addressable panel: the findings of the panel's last
// project validation (its .VAL file), one description each, under the panel's header.

#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"
#include "reports/frame/reportheader.h"

class TVexoPanel;

class TFormProjectValidationReport : public ReportForm {
 public:
  TFormProjectValidationReport();

  TVexoPanel* VexoPanel() const { return FVexoPanel; }
  // Fills the header from the panel (its name, the open project's name, its firmware version)
  // and reads the panel's validation file; a missing or unreadable file raises a QuenbyError.
  void SetVexoPanel(TVexoPanel* panel);

 private:
  TVexoPanel* FVexoPanel = nullptr;
  ReportDataFeed feed_;
  ReportHeader header_;
};
