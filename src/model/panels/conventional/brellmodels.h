#pragma once

// The three Brell models. Each decides its IDC and NAC zone objects and what the editor may
// change of them; the zones work on the document's zone elements by position, whatever their
// Number attributes say.
//
// | model     | IDC zones | NAC zones | restrictions                                          |
// | Brell302  | 3         | 2 (class fixed) | IDC_Class never editable; NAC_Zone_3/4 hidden  |
// | Brell502  | 5         | 2         | NAC_Zone_3/4 hidden; zone 5's IDC_Class disabled      |
// | Brell1004 | 10        | 4         | none                                                  |

#include "model/panels/conventional/convpanel.h"

class TPanelBrell302 : public TConvPanel {
 public:
  using TConvPanel::TConvPanel;
  void CreatePropIDCZones() override;
  void CreatePropNACZones() override;
};

class TPanelBrell502 : public TConvPanel {
 public:
  using TConvPanel::TConvPanel;
  void CreatePropIDCZones() override;
};

class TPanelBrell1004 : public TConvPanel {
 public:
  using TConvPanel::TConvPanel;
  void CreatePropIDCZones() override;
  void CreatePropNACZones() override;
};
