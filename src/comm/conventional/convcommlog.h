#pragma once

// What the conventional communication log shows of the link's traffic.

#include <QByteArray>
#include <QStringList>

// The log keeps the newest lines only.
inline constexpr int kConvCommLogMaxLines = 5000;

// The two lines logged for a frame: "Received:" or "Command:", then every byte of the frame
// as "[XX]" (upper-case hexadecimal), all on one line.
QStringList ConvPacketLogLines(const QByteArray& packet, bool incoming);
