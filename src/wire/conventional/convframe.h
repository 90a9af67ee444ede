#pragma once

// The byte-level rules of the conventional panel's frame: the CRC-16/XMODEM checksum, the
// escaping of the two frame bytes and the reading of a received frame.
//
// A data stream is [len] [command or first data byte] [payload...], len counting the stream
// and the two checksum bytes. On the line: 0x7E, the stream and the checksum (high byte
// first) with 0x7D and 0x7E escaped, 0x7E.

#include <QByteArray>

inline constexpr quint8 kConvFlag = 0x7E;
inline constexpr quint8 kConvEscape = 0x7D;
// The longest frame the line can carry: len is one byte, so the stream and its checksum are at
// most 255 bytes, each escaped at worst, between the two flags: 2 + 2 * 255 = 512 bytes. A
// collector that has gathered this many bytes without a closing flag holds no frame.
inline constexpr qsizetype kConvLongestFrame = 2 + 2 * 255;

// CRC-16/XMODEM: polynomial 0x1021, most significant bit first, start 0, no final inversion.
quint16 XmodemCRC(const QByteArray& bytes);

// Appends the byte, as 0x7D 0x5D or 0x7D 0x5E when it is one of the two frame bytes.
void AppendConvStuffed(QByteArray& out, quint8 byte);

// The frame of a data stream: flag, escaped stream and checksum, flag.
QByteArray FrameConvDataStream(const QByteArray& dataStream);

// Reads a received frame one unescaped byte at a time from just after its opening flag. An
// escape byte gives 0x7D or 0x7E when followed by 0x5D or 0x5E and 0 when followed by anything
// else; reading past the end gives 0.
class ConvUnstuffReader {
 public:
  explicit ConvUnstuffReader(const QByteArray& frame) : frame_(frame), pos_(1) {}
  quint8 next();
  // Whether a byte was asked for beyond the end of the frame.
  bool overran() const { return pos_ > frame_.size(); }

 private:
  quint8 raw();
  const QByteArray& frame_;
  qsizetype pos_;
};

enum class ConvFrameResult {
  Ok,           // a good reply; the data stream holds it
  SizeError,    // len does not match the frame's size
  CrcError,     // the checksum differs
  ResendAsked,  // a refusal with reason 1: the panel asks for the request again
};

// Reads a whole received frame (flags included) into `dataStream` (len and the bytes after
// it, without the checksum). The size test subtracts the escapes from the frame's size, so
// escaped bytes pass it. A frame too short to hold its checksum is a damaged one (CrcError):
// the checksum bytes it lacks are never read as zeros.
ConvFrameResult ParseConvFrame(const QByteArray& frame, QByteArray& dataStream);
