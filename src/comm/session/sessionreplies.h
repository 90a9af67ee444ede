#pragma once

// The replies the session manager reads itself, before it walks a panel's points: the range
// of point addresses of each internal-point category, the valid device list of a loop (the
// configured and the found devices as bitmaps) and the actual device record. Also the
// internal points file rebuilt from the ranges. Multi-byte fields are big-endian; a short
// reply reads as if the missing bytes were zero.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/types.h"

// A category whose start address is this has no points.
inline constexpr quint16 kNoInternalPoints = 0xFFFF;

struct TInternalPointRangeRecord {
  quint8 Category = 0;
  quint16 StartAddress = 0;
  quint16 EndAddress = 0;
};

// How many internal-point categories the panel has, by model and database version.
int InternalPointCategoryCount(TPanelType model, int databaseVersion);

// A range reply (category, start, end) for the requested category. From database version 15
// on, the panel reports the end of category 5 one short; the end is raised by one there.
TInternalPointRangeRecord ReadInternalPointRange(const QByteArray& reply, int categoryId,
                                                 int databaseVersion);

// Rewrites the internal points file from the ranges: category c (from 0), address a gives
// CU_ID (c + 1) x 1000 + the position of a in its category (from 1), and PANEL_ID a + 1.
// A missing file is first written from the built-in text. Throws QuenbyError when the file
// cannot be read or written.
void RebuildInternalPoints(const QString& fileName,
                           const std::vector<TInternalPointRangeRecord>& ranges);

// The devices of a loop as the valid device list reports them: device IDs from 0 (the loop
// address is ID + 1) as decimal texts, ascending.
struct TValidDeviceLists {
  QStringList Configured;
  QStringList Actual;
  QStringList ActualOrConfigured;
};

// Up to database version 17 the reply holds two 32-byte bitmaps (IDs 0-255), later two of 41
// bytes (IDs 0-327), each after an unused byte. Bit 7 of bitmap byte k is ID 8k, bit 0 ID 8k+7.
TValidDeviceLists ReadValidDeviceLists(const QByteArray& reply, int databaseVersion);

// What the session takes from an actual device reply itself (the device record proper starts
// at byte 3): the loop address, the model (the low byte of its field) and the address
// position inside a multi-address device.
struct TActualDeviceFields {
  int Address = 0;
  int Model = 0;
  int ModelAddress = 0;
};
inline constexpr int kActualDeviceReplySize = 126;
// The installed-device record proper starts here in an actual device reply.
inline constexpr int kActualDeviceRecordStart = 3;
TActualDeviceFields ReadActualDeviceFields(const QByteArray& reply);

// The first `size` bytes of a reply, a short reply filled up with zero bytes: what a reader
// that fills a zeroed buffer of that size sees.
QByteArray ZeroFilledReply(const QByteArray& reply, qsizetype size);
