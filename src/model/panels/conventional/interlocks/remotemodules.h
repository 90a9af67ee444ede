#pragma once

// The remote-module indicators of a conventional panel's Peripherals page. Each model shows
// two groups of indicators (group 1 the modules with their jumper on, group 2 with it off);
// an indicator shows exactly while the module it stands for is reported present.

#include <QString>
#include <vector>

#include "foundation/types.h"

class TPropRemoteModule;

struct TRemoteModuleIndicator {
  int group = 1;
  QString name;     // the indicator's control: "pnl" + model + "Group" + group + label
  QString caption;  // "RSI", "RZI 6-10", "RRM (Common)", ...
  QString module;   // the remote-module property it follows ("RZI2_B")
};

// The indicators of a model's page, group 1 first; none for a model without a page of its own
// (the addressable models, and the Tarn and Sundle models shown on the Korr pages).
std::vector<TRemoteModuleIndicator> RemoteModuleIndicators(TPanelType aPageModel);

// Whether the indicator shows: its module is Present.
bool RemoteModuleShown(TPropRemoteModule& modules, const TRemoteModuleIndicator& indicator);
