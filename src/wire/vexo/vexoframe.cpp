/*
 * Computes the frame checksum, escapes and unescapes bytes, and formats packets as hexadecimal
 * text. Nothing is kept between calls except the checksum table, built on first use. Escaping and
 * unescaping mirror each other: 0x7E goes out as 7D 5E and comes back as 7E.
 */
#include "wire/vexo/vexoframe.h"

#include <array>

namespace {

std::array<quint16, 256> makeTable() {
  std::array<quint16, 256> table{};
  for (int i = 0; i < 256; ++i) {
    quint16 value = static_cast<quint16>(i);
    // Works from the low bit up, folding in the polynomial whenever a one is shifted out; entry 1
    // ends as 0xC0C1.
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001 : value >> 1;
    table[i] = value;
  }
  return table;
}

}  // namespace

quint16 VexoCRC(const QByteArray& bytes) {
  static const std::array<quint16, 256> table = makeTable();
  // Empty input returns this start value unchanged.
  quint16 crc = kVexoCrcInit;
  for (const char c : bytes)
    crc = static_cast<quint16>((crc >> 8) ^ table[(crc ^ static_cast<quint8>(c)) & 0xFF]);
  return crc;
}

void AppendStuffed(QByteArray& out, quint8 byte) {
  if (byte == kVexoFrameEnd || byte == kVexoEscape || byte == kVexoFrameStart) {
    out.append(static_cast<char>(kVexoEscape));
    out.append(static_cast<char>(byte ^ kVexoEscapeXor));
  } else {
    out.append(static_cast<char>(byte));
  }
}

QByteArray UnstuffVexo(const QByteArray& bytes, qsizetype from) {
  QByteArray out;
  out.reserve(bytes.size());
  for (qsizetype i = from; i < bytes.size(); ++i) {
    const quint8 byte = static_cast<quint8>(bytes[i]);
    if (byte != kVexoEscape) {
      out.append(static_cast<char>(byte));
      continue;
    }
    // An escape as the last byte reads as 0, takes the default branch and ends the loop.
    const quint8 next = i + 1 < bytes.size() ? static_cast<quint8>(bytes[i + 1]) : 0;
    ++i;
    switch (next) {
      case kVexoFrameEnd ^ kVexoEscapeXor:
      case kVexoEscape ^ kVexoEscapeXor:
      case kVexoFrameStart ^ kVexoEscapeXor:
        out.append(static_cast<char>(next ^ kVexoEscapeXor));
        break;
      default:
        out.append('\0');
    }
  }
  return out;
}

QStringList PacketDumpLines(const QByteArray& packet, int perLine) {
  QStringList lines;
  QString line;
  for (qsizetype i = 0; i < packet.size(); ++i) {
    line += QStringLiteral("[%1]").arg(static_cast<quint8>(packet[i]), 2, 16, QChar(u'0')).toUpper();
    // perLine must not be zero, as it divides here. Twenty bytes at sixteen per line give lines of
    // sixteen and four.
    if ((i + 1) % perLine == 0) {
      lines << line;
      line.clear();
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}
