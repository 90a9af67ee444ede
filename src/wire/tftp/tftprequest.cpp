/*
 * Takes apart the first packet a client sends and builds the data and error packets that go back.
 * Parsing looks at the length, the opcode, the two zero bytes and then the contents, and the first
 * check that fails decides the result. The parsed file name is still as the client sent it;
 * TftpServedFileName cuts it down to a bare name.
 */
#include "wire/tftp/tftprequest.h"

namespace {

// The quint8 casts keep a byte of 0x80 or more from being sign-extended. The packet must hold at
// least two bytes.
quint16 readOpcode(const QByteArray& packet) {
  return static_cast<quint16>((static_cast<quint8>(packet[0]) << 8) |
                              static_cast<quint8>(packet[1]));
}

// Block numbers and error codes are written with this too, high byte first: 513 becomes 02 01.
void appendOpcode(QByteArray& packet, quint16 value) {
  packet.append(static_cast<char>(value >> 8));
  packet.append(static_cast<char>(value & 0xFF));
}

}  // namespace

TftpRequestResult ParseTftpRequest(const QByteArray& packet, TftpRequest& request) {
  request = {};
  if (packet.size() < 2) return TftpRequestResult::TooShort;
  request.opcode = readOpcode(packet);
  if (request.opcode != TftpOpcode::ReadRequest && request.opcode != TftpOpcode::WriteRequest)
    return TftpRequestResult::NotARequest;
  const qsizetype nameEnd = packet.indexOf('\0', 2);
  if (nameEnd < 0) return TftpRequestResult::Unterminated;
  const qsizetype modeEnd = packet.indexOf('\0', nameEnd + 1);
  if (modeEnd < 0) return TftpRequestResult::Unterminated;
  // For 00 01 "a" 00 "octet" 00, nameEnd is 3 and modeEnd 9, which gives lengths of 1 and 5.
  request.fileName = QString::fromLatin1(packet.constData() + 2, nameEnd - 2);
  request.mode =
      QString::fromLatin1(packet.constData() + nameEnd + 1, modeEnd - nameEnd - 1).toLower();
  if (request.fileName.isEmpty()) return TftpRequestResult::EmptyName;
  if (request.mode != QLatin1String("octet") && request.mode != QLatin1String("netascii"))
    return TftpRequestResult::UnknownMode;
  return TftpRequestResult::Ok;
}

QString TftpServedFileName(const QString& requested) {
  QString name = requested;
  name.replace(QLatin1Char('/'), QLatin1Char('\\'));
  const qsizetype cut =
      qMax(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char(':')));
  // With no separator both searches give -1, so the whole name stays; "dir/" leaves an empty name.
  name = name.mid(cut + 1);
  if (name == QLatin1String(".") || name == QLatin1String("..")) return {};
  return name;
}

QByteArray TftpDataPacket(quint16 block, const QByteArray& data) {
  QByteArray packet;
  packet.reserve(4 + data.size());
  appendOpcode(packet, TftpOpcode::Data);
  appendOpcode(packet, block);
  packet.append(data);
  return packet;
}

QByteArray TftpErrorPacket(quint16 code, const QString& message) {
  QByteArray packet;
  appendOpcode(packet, TftpOpcode::Error);
  appendOpcode(packet, code);
  packet.append(message.toLatin1());
  packet.append('\0');
  return packet;
}
