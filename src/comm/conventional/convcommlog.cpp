/*
 * Formats one frame of link traffic as a direction heading and a byte dump.
 */
#include "comm/conventional/convcommlog.h"

#include <limits>

#include "wire/vexo/vexoframe.h"

// If the dump has no lines, value(0) yields an empty string, so two entries always return.
QStringList ConvPacketLogLines(const QByteArray& packet, bool incoming) {
  return {incoming ? QStringLiteral("Received:") : QStringLiteral("Command:"),
          PacketDumpLines(packet, std::numeric_limits<int>::max()).value(0)};
}
