/*
 * Gives read access to the fields of one installed-device record by name. The constructor fixes a
 * copy at exactly 123 bytes; Get then turns a field into a row of the layout table, and the row
 * into an offset, width and byte order, while DeviceLabel reads the text that lies between the
 * numeric fields.
 */
#include "model/panels/records/actualdevicerecord.h"

#include <iterator>

#include "foundation/bits/byteorder.h"
#include "foundation/quenbyerror.h"

namespace {

using F = TActualField;
using byteorder::Order;

using FieldLayout = byteorder::RecordField<F>;

// clang-format off
constexpr FieldLayout kLayout[] = {
    {F::RecordType, 0, 2},
    {F::CardAddr, 2, 2},
    {F::DeviceAddr, 4, 2},
    {F::SerialNum, 6, 4, 0, Order::AsStored},
    {F::ShortAddr, 10, 1},
    {F::ModelType, 11, 2},
    {F::FamilyType, 13, 1},
    {F::HardType, 14, 1},
    {F::Personality, 15, 1},
    {F::ProductionDate, 16, 2, 0, Order::AsStored},
    {F::MaintenanceDate, 18, 2, 0, Order::AsStored},
    {F::Group, 20, 1},
    {F::Timers, 21, 2},
    {F::DirtyLevel, 23, 2},
    {F::Communicating, 25, 1},
    {F::Programmed, 26, 1},
    {F::MappingInfo, 27, 1},
    {F::NextAddress, 28, 2},
    {F::Level, 30, 1},
    {F::MlinkId, 31, 1},
    {F::InternalTroubleBits, 32, 4, 0, Order::AsStored},
    {F::StateBits, 36, 4},
    {F::NumberOfChannels, 40, 2},
    {F::ChannelNumber, 42, 2},
    {F::SiblingDevice, 44, 2},
    {F::AlarmVfy0, 87, 1},
    {F::AlarmVfy1, 88, 1},
    {F::LocalCorrs, 89, 1},
    {F::AltSens0, 90, 1},
    {F::AltSens1, 91, 1},
    {F::DeviceType, 92, 4},
    {F::MappingCounter, 96, 2},
    {F::ResponseCurrent, 98, 1},
    {F::Retries24Hours, 99, 1},
    {F::Retries1Hour, 100, 1},
    {F::AltOperation, 101, 1},
    {F::CoLife, 102, 2},
    {F::DeviceBaseFollowCO, 104, 1},
};
// clang-format on

constexpr int kFieldCount = static_cast<int>(F::DeviceBaseFollowCO) + 1;
static_assert(std::size(kLayout) == kFieldCount, "every field has one layout row");
// Get uses the enum value as the row index, so a row out of place would silently read another
// field's bytes.
static_assert(byteorder::rowsFollowFieldOrder(kLayout), "layout rows follow the field order");

// The label fills bytes 46 to 86, right after SiblingDevice and right before AlarmVfy0 at 87.
constexpr int kLabelOffset = 46;
constexpr int kLabelWidth = 41;

}  // namespace

TActualDeviceRecord::TActualDeviceRecord(const QByteArray& bytes) {
  // Get does no size check of its own; it relies on this one, since the last layout row ends at
  // byte 104.
  if (bytes.size() < kSize) throw QuenbyError(QStringLiteral("Stream read error"));
  bytes_ = bytes.left(kSize);
}

uint32_t TActualDeviceRecord::Get(TActualField field) const {
  const FieldLayout& f = kLayout[static_cast<int>(field)];
  return byteorder::get(bytes_, f.offset, f.width, f.order);
}

QString TActualDeviceRecord::DeviceLabel() const {
  const QByteArray label = bytes_.mid(kLabelOffset, kLabelWidth);
  const qsizetype end = label.indexOf('\0');
  // A label that fills all 41 bytes has no zero byte and is taken whole.
  return QString::fromLatin1(end < 0 ? label : label.left(end));
}
