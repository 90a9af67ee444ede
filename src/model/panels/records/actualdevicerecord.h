#pragma once

// The installed-device record (123 bytes) that a panel reports for each device it finds on a
// loop when it maps it. Numbers lie most significant byte first, except the internal trouble
// bits and the serial-number key (as stored) and the packed dates (least significant byte
// first).

#include <QByteArray>
#include <QString>
#include <cstdint>

enum class TActualField {
  RecordType, CardAddr, DeviceAddr, SerialNum, ShortAddr, ModelType, FamilyType, HardType,
  Personality, ProductionDate, MaintenanceDate, Group, Timers, DirtyLevel, Communicating,
  Programmed, MappingInfo, NextAddress, Level, MlinkId, InternalTroubleBits, StateBits,
  NumberOfChannels, ChannelNumber, SiblingDevice, AlarmVfy0, AlarmVfy1, LocalCorrs, AltSens0,
  AltSens1, DeviceType, MappingCounter, ResponseCurrent, Retries24Hours, Retries1Hour,
  AltOperation, CoLife, DeviceBaseFollowCO
};

class TActualDeviceRecord {
 public:
  static constexpr int kSize = 123;
  // The first 123 bytes; throws QuenbyError("Stream read error") when there are fewer.
  explicit TActualDeviceRecord(const QByteArray& bytes);

  uint32_t Get(TActualField field) const;
  // The label up to its first zero byte, as Latin-1 text.
  QString DeviceLabel() const;
  const QByteArray& Bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};
