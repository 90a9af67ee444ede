/*
 * Reads and writes fixed-width numbers and byte runs at given offsets in a record, independent of
 * the host's own byte order. Every access first passes through readable or writable, which check
 * the range and return a pointer to the field; the helpers for each byte order then assemble or
 * split the value with shifts. Reading past the end throws, whereas writing past it lengthens the
 * record.
 */
#include "foundation/bits/byteorder.h"

#include "foundation/quenbyerror.h"

namespace byteorder {
namespace {

const uint8_t* readable(const QByteArray& record, qsizetype offset, qsizetype width) {
  // Subtracting the width, instead of adding it to the offset, keeps a huge offset from
  // overflowing. In a 10-byte record a 4-byte field may start at 6 at the latest.
  if (offset < 0 || width < 0 || offset > record.size() - width)
    throw QuenbyError(QStringLiteral("Stream read error"));
  return reinterpret_cast<const uint8_t*>(record.constData()) + offset;
}

uint8_t* writable(QByteArray& record, qsizetype offset, qsizetype width) {
  if (offset < 0 || width < 0) throw QuenbyError(QStringLiteral("Stream write error"));
  // Any gap is filled with zeros: 2 bytes at offset 6 of a 4-byte record append 4, making 8. The
  // pointer is taken only afterwards, because growing may move the data.
  if (record.size() < offset + width) record.append(offset + width - record.size(), '\0');
  return reinterpret_cast<uint8_t*>(record.data()) + offset;
}

uint32_t bigEndian(const uint8_t* p, int width) {
  uint32_t value = 0;
  // The bytes 12 34 (hex) give 0x1234 here and 0x3412 in littleEndian.
  for (int i = 0; i < width; ++i) value = (value << 8) | p[i];
  return value;
}

uint32_t littleEndian(const uint8_t* p, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

void putBigEndian(uint8_t* p, int width, uint32_t value) {
  // The lowest byte is stored last and the value shifted down each turn; bits above the width are
  // dropped, so 0x12345 in two bytes leaves 23 45.
  for (int i = width - 1; i >= 0; --i, value >>= 8) p[i] = static_cast<uint8_t>(value);
}

void putLittleEndian(uint8_t* p, int width, uint32_t value) {
  for (int i = 0; i < width; ++i, value >>= 8) p[i] = static_cast<uint8_t>(value);
}

}  // namespace

uint8_t get8(const QByteArray& record, qsizetype offset) { return *readable(record, offset, 1); }
uint16_t getBE16(const QByteArray& record, qsizetype offset) {
  return static_cast<uint16_t>(bigEndian(readable(record, offset, 2), 2));
}
uint32_t getBE32(const QByteArray& record, qsizetype offset) {
  return bigEndian(readable(record, offset, 4), 4);
}
uint16_t getLE16(const QByteArray& record, qsizetype offset) {
  return static_cast<uint16_t>(littleEndian(readable(record, offset, 2), 2));
}
uint32_t getLE32(const QByteArray& record, qsizetype offset) {
  return littleEndian(readable(record, offset, 4), 4);
}
QByteArray getBytes(const QByteArray& record, qsizetype offset, qsizetype width) {
  const uint8_t* p = readable(record, offset, width);
  // This constructor copies the bytes, so the result doesn't depend on the record afterwards.
  return QByteArray(reinterpret_cast<const char*>(p), width);
}

void put8(QByteArray& record, qsizetype offset, uint8_t value) {
  *writable(record, offset, 1) = value;
}
void putBE16(QByteArray& record, qsizetype offset, uint16_t value) {
  putBigEndian(writable(record, offset, 2), 2, value);
}
void putBE32(QByteArray& record, qsizetype offset, uint32_t value) {
  putBigEndian(writable(record, offset, 4), 4, value);
}
void putLE32(QByteArray& record, qsizetype offset, uint32_t value) {
  putLittleEndian(writable(record, offset, 4), 4, value);
}
void putBytes(QByteArray& record, qsizetype offset, qsizetype width, const QByteArray& bytes) {
  uint8_t* p = writable(record, offset, width);
  for (qsizetype i = 0; i < width; ++i)
    p[i] = i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0;
}

uint32_t get(const QByteArray& record, qsizetype offset, int width, Order order) {
  if (width != 1 && width != 2 && width != 4) throw QuenbyError(QStringLiteral("Bad field width"));
  const uint8_t* p = readable(record, offset, width);
  return order == Order::BigEndian ? bigEndian(p, width) : littleEndian(p, width);
}

void put(QByteArray& record, qsizetype offset, int width, Order order, uint32_t value) {
  // Checked before writable is called, so a refused width leaves the record at its old length.
  if (width != 1 && width != 2 && width != 4) throw QuenbyError(QStringLiteral("Bad field width"));
  uint8_t* p = writable(record, offset, width);
  if (order == Order::BigEndian)
    putBigEndian(p, width, value);
  else
    putLittleEndian(p, width, value);
}

}  // namespace byteorder
