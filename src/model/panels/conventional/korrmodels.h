#pragma once

// The three Korr models. Each decides its IDC and NAC zone objects and what the editor may
// change of them, and pairs the cross zones of the configuration it opens (Initialize): an
// odd zone set to cross-zone alarm makes its even partner read-only. The last zone of an odd
// count has no partner and offers no cross-zone value.
//
// | model    | IDC zones | NAC zones | restrictions                                            |
// | Korr302  | 3         | 2         | IDC_Class never editable; NAC_Zone_3/4 hidden; NAC_Class |
// |          |           |           | disabled                                                 |
// | Korr502  | 5         | 2         | NAC_Zone_3/4 hidden; zone 5's IDC_Class disabled         |
// | Korr1004 | 10        | 4         | none                                                     |

#include "model/panels/conventional/korrpanel.h"

class TPanelKorr302 : public TKorrPanel {
 public:
  using TKorrPanel::TKorrPanel;
  void Initialize() override;
  void CreatePropIDCZones() override;
  void CreatePropNACZones() override;
};

class TPanelKorr502 : public TPanelKorr302 {
 public:
  using TPanelKorr302::TPanelKorr302;
  void CreatePropIDCZones() override;
  void CreatePropNACZones() override;
};

class TPanelKorr1004 : public TKorrPanel {
 public:
  using TKorrPanel::TKorrPanel;
  void Initialize() override;
  void CreatePropIDCZones() override;
  void CreatePropNACZones() override;
};
