#pragma once

// What the addressable panel reports print as a device's type: the panel object's own
// display text of the device's Device_Type, not the text stored in the file.

#include <QString>

class TVexoPanel;

// The display text of the Device_Type of the device at that loop and address (both decimal
// text) of the panel; empty when either is no number, the panel has no device there, or the
// panel cannot tell.
QString GetDevicetype(TVexoPanel* panel, const QString& loop, const QString& address);
