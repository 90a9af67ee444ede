#pragma once

// The first packet of a TFTP exchange (RFC 1350), as it arrives from any host on the
// network: two bytes of opcode, then for a read or write request the file name and the
// transfer mode, each ended by a zero byte. Options a client appends after the mode are
// ignored; a server that does not answer them is serving plain RFC 1350 transfers.

#include <QByteArray>
#include <QString>

namespace TftpOpcode {
inline constexpr quint16 ReadRequest = 1;
inline constexpr quint16 WriteRequest = 2;
inline constexpr quint16 Data = 3;
inline constexpr quint16 Ack = 4;
inline constexpr quint16 Error = 5;
}  // namespace TftpOpcode

namespace TftpErrorCode {
inline constexpr quint16 NotDefined = 0;
inline constexpr quint16 FileNotFound = 1;
inline constexpr quint16 AccessViolation = 2;
inline constexpr quint16 AllocationExceeded = 3;  // "disk full or allocation exceeded"
inline constexpr quint16 IllegalOperation = 4;
inline constexpr quint16 UnknownTransferId = 5;
}  // namespace TftpErrorCode

enum class TftpRequestResult {
  Ok,
  TooShort,         // fewer than the opcode's two bytes
  NotARequest,      // an opcode other than read or write request
  Unterminated,     // the file name or the mode lacks its zero byte
  EmptyName,
  UnknownMode,      // neither "octet" nor "netascii" (any case)
};

struct TftpRequest {
  quint16 opcode = 0;
  QString fileName;  // as sent, Latin-1
  QString mode;      // lower case
};

TftpRequestResult ParseTftpRequest(const QByteArray& packet, TftpRequest& request);

// The name of the file of the served folder that a requested name stands for: every "/"
// read as "\", then only what follows the last "\" or drive colon, so that a request for
// dir/sub/image.bin serves image.bin and no request names a file of another folder. Empty
// for a name that is no file name at all (empty, "." or "..").
QString TftpServedFileName(const QString& requested);

// Packets the server sends.
QByteArray TftpDataPacket(quint16 block, const QByteArray& data);
QByteArray TftpErrorPacket(quint16 code, const QString& message);
