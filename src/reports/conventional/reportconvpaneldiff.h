#pragma once

// The difference report of a Brell panel after a read: its panel settings, zones, the dialer in
// use with its accounts and daylight-saving rule, and its events, against the saved copy.
// Panel settings compare trimmed and ignoring letter case, zones and accounts trimmed only,
// events trimmed; a saved "Z" never counts in panel settings or events.

#include "reports/conventional/convdiffreportform.h"

class TFormDiffReportConvPanel : public ConvDiffReportForm {
 public:
  TFormDiffReportConvPanel();

  // The dialer of the panel document (not of the saved copy).
  bool IsBrellDACT() const;
  bool IsKorrDACT() const;
};
