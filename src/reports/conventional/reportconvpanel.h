#pragma once

// The configuration report of a Brell panel: panel data, IDC and NAC zones, the dialer in use
// (the built-in one or the attached Korr-type one, by the panel's `Dialer_Model`) with its
// accounts and event codes, and the peripherals. No access code prints.

#include "reports/conventional/convpanelreportform.h"

class TFormReportConvPanel : public ConvPanelReportForm {
 public:
  TFormReportConvPanel();

  bool IsBrellDACT() const;
  bool IsKorrDACT() const;

  Dataset* ClientDataSetConvPanel() const { return panelRows(); }
};
