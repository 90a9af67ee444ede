#pragma once

// The pictures the conventional front pages draw for themselves.

#include <QPixmap>

// The account picture of the dialer pages: a receiving station.
QPixmap ConvAccountPicture();
// Frame f (0 to 3) of the modem animation: the modem with its f-th line light on.
QPixmap ModemFrame(int f);
