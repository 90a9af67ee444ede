#pragma once

// The difference report of a Korr panel after a read: panel settings, zones, dialer,
// daylight-saving rule, accounts and events against the saved copy. Panel settings compare
// trimmed and in exact letter case, zones and accounts trimmed ignoring letter case, events
// trimmed with a saved "Z" never counting. Every caption but the footer's is translated.

#include "reports/conventional/convdiffreportform.h"

class TFormDiffReportKorrPanel : public ConvDiffReportForm {
 public:
  TFormDiffReportKorrPanel();
};
