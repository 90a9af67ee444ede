#pragma once

#include <QString>

namespace convpanel {

// The moment to stamp into LastModified: the local date and time as a day count, "." as
// decimal point whatever the user's locale.
QString LastModifiedNow();

// Moves the history file of the old panel name to the new one; a panel without history, or
// a move that fails, leaves things as they are.
void MoveHistoryFile(const QString& OldPanelName, const QString& NewPanelName);

}  // namespace convpanel
