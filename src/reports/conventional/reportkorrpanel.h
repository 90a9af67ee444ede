#pragma once

// The configuration report of a Korr panel: panel data, NAC and IDC zones with their per-zone
// options, its own dialer with its accounts and daylight-saving rule, the event codes and the
// peripherals. Neither an access code nor the passcode setting prints.

#include "reports/conventional/convpanelreportform.h"

class TFormReportKorrPanel : public ConvPanelReportForm {
 public:
  TFormReportKorrPanel();

  Dataset* dsPanel() const { return panelRows(); }
};
