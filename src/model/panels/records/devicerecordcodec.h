#pragma once

// How a device becomes its configuration record and back, and how it takes the values of an
// installed-device record. Every device shares most fields; its kind adds its own: a detector
// its base, verification, sensitivity and what the base follows, a module its verification.

#include <QByteArray>

class TActualDeviceRecord;
class TConfiguredDevice;
class TPropDevice;

// Builds aDevice's configuration record in aCodec at the version aCodec holds, answers exactly
// its bytes and keeps a copy under "Downloaded/". Throws QuenbyError for a version without a
// record.
QByteArray SaveExpectedDevice(TPropDevice& aDevice, TConfiguredDevice& aCodec);
// The same through a codec of its own at aVersion.
QByteArray SaveExpectedDevice(TPropDevice& aDevice, int aVersion);
// The serial number a write sends for aDevice, as a read brings it back: its own, or on the
// Tarn-series channels, for a device without one, the number made of its family and address.
QString WrittenSerialNumber(TPropDevice& aDevice);
// Takes aDevice's values from the record read into aRecord (device form, version set) and
// keeps a copy under "Uploaded/". A record naming a model or device type that does not exist
// throws QuenbyError.
void LoadExpectedDevice(TPropDevice& aDevice, TConfiguredDevice& aRecord);
// Takes aDevice's values from an installed-device record (mapping).
void LoadActualDevice(TPropDevice& aDevice, const TActualDeviceRecord& aRecord);
