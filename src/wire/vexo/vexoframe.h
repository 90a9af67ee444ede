#pragma once

// The byte-level rules of the addressable panel's serial frame: the checksum, byte stuffing
// and the hexadecimal packet dump.

#include <QByteArray>
#include <QStringList>

inline constexpr quint8 kVexoFrameStart = 0x7E;
inline constexpr quint8 kVexoFrameEnd = 0x7C;
inline constexpr quint8 kVexoEscape = 0x7D;
inline constexpr quint8 kVexoEscapeXor = 0x20;
inline constexpr quint16 kVexoCrcInit = 0x2112;
// The longest frame the line can carry: the length field is two bytes, so the data stream and
// its checksum are at most 65535 + 2 bytes, each escaped at worst, between the start and end
// bytes: 2 + 2 * 65537 = 131076 bytes. A collector that has gathered this many bytes without
// an end byte holds no frame.
inline constexpr qsizetype kVexoLongestFrame = 2 + 2 * (0xFFFF + 2);

// The 16-bit checksum of the bytes: reflected polynomial 0xA001, start value 0x2112, no final
// inversion.
quint16 VexoCRC(const QByteArray& bytes);

// Appends the byte, escaped when it is one of the three frame bytes.
void AppendStuffed(QByteArray& out, quint8 byte);

// Undoes the escaping of bytes[from..]: an escape byte followed by 0x5C, 0x5D or 0x5E gives
// 0x7C, 0x7D or 0x7E; followed by anything else (or by nothing) it gives 0x00, and both bytes
// are consumed.
QByteArray UnstuffVexo(const QByteArray& bytes, qsizetype from);

// The bytes as "[XX]" groups, `perLine` to a line (sixteen unless told), a shorter last line
// when needed.
QStringList PacketDumpLines(const QByteArray& packet, int perLine = 16);
