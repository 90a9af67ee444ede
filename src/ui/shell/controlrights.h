#pragma once

// What the rights of the user logged on leave of the main window's controls: every menu item,
// pop-up item and page button that the rights table reaches, and whether the values shown
// (the inspector's rows, the front-page controls that change the project) may be changed.
// The window asks here whenever it enables a control, so no command, report, window or
// navigation turns on what the user may not use; what the window's own state wants (a
// panel's operation under way, a session open) narrows it further.

#include <QString>

#include "model/properties/propenums.h"

struct TControlContext {
  // Nobody logged on has no rights.
  bool loggedOn = false;
  TAuthority user = TAuthority::Visitor;
  // A panel's page shows.
  bool panelShown = false;
};

// Whether the rights let the control named be enabled; true for a control that no right
// reaches (its state is the window's alone).
bool ControlAllowed(const QString& name, const TControlContext& context);

// Whether the user may change the project's values: the inspector's rows, the front-page
// controls that store a value, and a read taken into the project.
bool ValuesEditable(const TControlContext& context);
