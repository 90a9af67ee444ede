#pragma once

// What the mouse does on a conventional front page, as data: each element that reacts, named
// as the page builds it, with the kind code of the tree node it selects and how it selects.
// The page is the mouse-driven twin of the project tree: a zone, NAC, account, dialer picture
// or panel area selects its node, and the red frame, dialer and peripherals frames drag the
// page around.

#include <QString>
#include <vector>

#include "foundation/types.h"

enum class TConvClick {
  Select,       // on button-down, alone (a zone, a NAC, a dialer picture)
  AddWithCtrl,  // on button-down; with Ctrl held it joins the inspector's selection (accounts)
  Click,        // on a click (down and up on the element): a panel area
  None,         // selects nothing (drags only)
};

struct TConvClickRow {
  QString element;  // the control's object name
  int code = 0;     // the node's kind code (none for TConvClick::None)
  TConvClick click = TConvClick::None;
  bool dragsPage = false;  // a press and move drags the page
};

// The page kind of a model with a page of its own: Brell302 3 ... Korr1004 8.
int ConvPageKind(TPanelType aPageModel);
// The model whose page a panel type shows (Tarn3 and Sundle302 show on the Korr302 page ...);
// the type itself for the six page models, and no page (false) for the addressable types.
bool ConvPageModel(TPanelType aPanelType, TPanelType& aPageModel);
// The model's IDC zone and NAC counts.
int ConvIDCZones(TPanelType aPageModel);
int ConvNACZones(TPanelType aPageModel);

// Every element of the model's page that reacts to the mouse.
std::vector<TConvClickRow> ConvPageClicks(TPanelType aPageModel);
