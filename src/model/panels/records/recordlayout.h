#pragma once

// A fixed-size panel record described by a table of its fields. The table is the layout: one
// row per field in field order, the rows tiling the record from byte 0 to its last byte, so
// that a field can neither overlap another nor be forgotten (checked when the table is
// compiled). Reading and writing go through the byte-order helper; a record is always the full
// size before a field is touched, so no access can fall outside it.

#include <QByteArray>
#include <cstddef>
#include <span>

#include "foundation/bits/byteorder.h"

template <typename Field>
class RecordLayout {
 public:
  using Row = byteorder::RecordField<Field>;

  template <std::size_t N>
  constexpr RecordLayout(const Row (&rows)[N], int size) : rows_(rows), size_(size) {}

  constexpr int size() const { return size_; }
  constexpr const Row& row(Field field) const { return rows_[static_cast<std::size_t>(field)]; }
  constexpr int offset(Field field) const { return row(field).offset; }
  constexpr int width(Field field) const { return row(field).width; }

  // The record of zero bytes a writer starts from.
  QByteArray blank() const { return QByteArray(size_, '\0'); }
  // Exactly one record from `from` on: the bytes the stream holds, bytes past its end as zero.
  QByteArray take(const QByteArray& stream, qsizetype from = 0) const {
    QByteArray record = from >= 0 && from < stream.size() ? stream.mid(from, size_) : QByteArray();
    if (record.size() < size_) record.append(size_ - record.size(), '\0');
    return record;
  }

  // A number field of 1, 2 or 4 bytes in the row's byte order.
  uint32_t get(const QByteArray& record, Field field) const {
    const Row& r = row(field);
    return byteorder::get(record, r.offset, r.width, r.order);
  }
  void put(QByteArray& record, Field field, uint32_t value) const {
    const Row& r = row(field);
    byteorder::put(record, r.offset, r.width, r.order, value);
  }
  // Byte `index` of a field of several bytes.
  uint8_t byteAt(const QByteArray& record, Field field, int index) const {
    return byteorder::get8(record, offset(field) + index);
  }
  void putByteAt(QByteArray& record, Field field, int index, uint8_t value) const {
    byteorder::put8(record, offset(field) + index, value);
  }
  // The whole field as bytes; writing cuts or zero-fills to the field's width.
  QByteArray bytes(const QByteArray& record, Field field) const {
    return byteorder::getBytes(record, offset(field), width(field));
  }
  void putBytes(QByteArray& record, Field field, const QByteArray& value) const {
    byteorder::putBytes(record, offset(field), width(field), value);
  }

 private:
  std::span<const Row> rows_;
  int size_;
};

// The rows follow the field order and tile [0, size) without gap or overlap.
template <typename Field, std::size_t N>
constexpr bool tilesRecord(const byteorder::RecordField<Field> (&rows)[N], int size) {
  if (!byteorder::rowsFollowFieldOrder(rows)) return false;
  int next = 0;
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].offset != next || rows[i].width <= 0) return false;
    next += rows[i].width;
  }
  return next == size;
}
