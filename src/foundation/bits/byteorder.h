#pragma once

// Numbers at byte offsets of a binary panel record. Panel records hold every multi-byte
// number most significant byte first; the few values a record keeps in the host's order are
// read and written "as stored" (least significant byte first). Reading past the end of the
// record throws QuenbyError("Stream read error"); writing past the end first extends the
// record with zero bytes, as a memory stream does.

#include <cstddef>
#include <cstdint>

#include <QByteArray>

namespace byteorder {

uint8_t get8(const QByteArray& record, qsizetype offset);
uint16_t getBE16(const QByteArray& record, qsizetype offset);
uint32_t getBE32(const QByteArray& record, qsizetype offset);
uint32_t getLE32(const QByteArray& record, qsizetype offset);
uint16_t getLE16(const QByteArray& record, qsizetype offset);
QByteArray getBytes(const QByteArray& record, qsizetype offset, qsizetype width);

void put8(QByteArray& record, qsizetype offset, uint8_t value);
void putBE16(QByteArray& record, qsizetype offset, uint16_t value);
void putBE32(QByteArray& record, qsizetype offset, uint32_t value);
void putLE32(QByteArray& record, qsizetype offset, uint32_t value);
// A number of 1, 2 or 4 bytes in either order, for record layouts kept as tables.
enum class Order { BigEndian, AsStored };
uint32_t get(const QByteArray& record, qsizetype offset, int width, Order order);
void put(QByteArray& record, qsizetype offset, int width, Order order, uint32_t value);

// One row of a record layout: where a field lies and how wide it is. `gate` > 0: the field
// exists from that database version on (what below means is the record's own rule).
template <typename Field>
struct RecordField {
  Field field;
  int offset;
  int width;
  int gate = 0;
  Order order = Order::BigEndian;
};

// The rows of a layout table are indexed by their field: row i describes field i.
template <typename Field, std::size_t N>
constexpr bool rowsFollowFieldOrder(const RecordField<Field> (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(rows[i].field) != i) return false;
  return true;
}

// Writes exactly `width` bytes: `bytes` cut or filled with zero bytes.
void putBytes(QByteArray& record, qsizetype offset, qsizetype width, const QByteArray& bytes);

}  // namespace byteorder
