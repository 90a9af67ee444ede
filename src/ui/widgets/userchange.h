#pragma once

// A change a user makes in a window (a click on a check box, a choice in a list, a cell typed)
// written to a property object: what the value or the user's rights refuse is said in a box
// where the change was made, and never leaves the window's event handler as an exception.

#include <functional>

// Runs `change`. A refusal of the user's rights (THeldChangeRefused) or of the value
// (TPropRelayError, QuenbyError) is said in a box; false then, and the window shows the stored
// value again. True when the change went in.
bool TakeUserChange(const std::function<void()>& change);
