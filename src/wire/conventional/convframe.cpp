/*
 * Builds and reads the conventional panel's frames. Sending computes the checksum over the plain
 * stream and escapes afterwards; receiving undoes the escapes first, so both sides compare the
 * checksum of the same plain bytes.
 */
#include "wire/conventional/convframe.h"

namespace {
constexpr quint8 kRefusal = 0xFF;
constexpr int kRefusalLength = 5;
constexpr quint8 kResendReason = 1;
}  // namespace

quint16 XmodemCRC(const QByteArray& bytes) {
  quint16 crc = 0;
  for (const char c : bytes) {
    crc ^= static_cast<quint16>(static_cast<quint8>(c) << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
  }
  return crc;
}

void AppendConvStuffed(QByteArray& out, quint8 byte) {
  if (byte == kConvFlag || byte == kConvEscape) {
    out.append(static_cast<char>(kConvEscape));
    // Flipping bit 0x20 turns 0x7E into 0x5E and 0x7D into 0x5D, so neither frame byte appears
    // between the flags.
    out.append(static_cast<char>(byte ^ 0x20));
  } else {
    out.append(static_cast<char>(byte));
  }
}

QByteArray FrameConvDataStream(const QByteArray& dataStream) {
  const quint16 crc = XmodemCRC(dataStream);
  QByteArray frame(1, static_cast<char>(kConvFlag));
  for (const char c : dataStream) AppendConvStuffed(frame, static_cast<quint8>(c));
  AppendConvStuffed(frame, static_cast<quint8>(crc >> 8));
  AppendConvStuffed(frame, static_cast<quint8>(crc & 0xFF));
  frame.append(static_cast<char>(kConvFlag));
  return frame;
}

quint8 ConvUnstuffReader::raw() {
  if (pos_ >= frame_.size()) {
    // The position moves on past the end as well, which is how overran() tells a missing byte from
    // a real zero.
    ++pos_;
    return 0;
  }
  return static_cast<quint8>(frame_[pos_++]);
}

quint8 ConvUnstuffReader::next() {
  const quint8 byte = raw();
  if (byte != kConvEscape) return byte;
  switch (raw()) {
    case 0x5D:
      return kConvEscape;
    case 0x5E:
      return kConvFlag;
    default:
      return 0;
  }
}

ConvFrameResult ParseConvFrame(const QByteArray& frame, QByteArray& dataStream) {
  dataStream.clear();
  const qsizetype escapes = frame.count(static_cast<char>(kConvEscape));
  ConvUnstuffReader reader(frame);
  const quint8 len = reader.next();
  // The 2 stands for the flags: a stream of one byte has len 3 and a frame of 5 bytes, or 6 with
  // one escape.
  if (len + 2 != frame.size() - escapes) return ConvFrameResult::SizeError;
  dataStream.append(static_cast<char>(len));
  // len counts itself and the two checksum bytes, so len - 3 bytes are left to read.
  for (int i = 0; i < len - 3; ++i) dataStream.append(static_cast<char>(reader.next()));
  const quint8 crcHigh = reader.next();
  const quint8 crcLow = reader.next();
  // A length below 3 leaves no room for the checksum the frame must end with.
  if (len < 3 || reader.overran()) return ConvFrameResult::CrcError;
  const quint16 crc = XmodemCRC(dataStream);
  if (crcHigh != (crc >> 8) || crcLow != (crc & 0xFF)) return ConvFrameResult::CrcError;
  // Tested only once the checksum has matched, so a damaged frame is not taken for a refusal. Its
  // five bytes are len, 0xFF, the reason and the checksum.
  if (dataStream.size() >= 3 && static_cast<quint8>(dataStream[1]) == kRefusal &&
      len == kRefusalLength && static_cast<quint8>(dataStream[2]) == kResendReason)
    return ConvFrameResult::ResendAsked;
  return ConvFrameResult::Ok;
}
