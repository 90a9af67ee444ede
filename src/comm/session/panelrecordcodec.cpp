/*
 * Builds loop-device records for writing and reads them back in two steps that share the panel's
 * read state: the header is read first so the caller can make the device, which is then loaded
 * from the same state.
 */
#include "comm/session/panelrecordcodec.h"

#include <QBuffer>
#include <algorithm>

#include "model/panels/records/configureddevice.h"
#include "model/panels/records/devicerecordcodec.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"

namespace {

// The bytes of a reply beyond its first `size`, as a device's byte pool.
QString bytePoolAfter(const QByteArray& reply, qsizetype size) {
  QByteArray bytes = reply;
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadOnly);
  // A seek past the end would fail and leave the buffer at its start; a reply shorter than size
  // therefore yields no pool bytes.
  stream.seek(std::min<qint64>(size, bytes.size()));
  return TPropDevice::ReadBytePoolFromStream(stream);
}

}  // namespace

QByteArray PanelRecordCodec::DeviceRecord(TVexoPanel&, TPropDevice& aDevice, int aVersion) {
  return SaveExpectedDevice(aDevice, aVersion);
}

QByteArray PanelRecordCodec::RemovedDeviceRecord(TVexoPanel&, int aLoop, int aAddress,
                                                 int aVersion) {
  // A codec of its own leaves the panel's read state untouched.
  TConfiguredDevice codec(aVersion);
  return WriteBlankDeviceRecord(codec, aLoop, aAddress);
}

DeviceRecordHeader PanelRecordCodec::ReadDeviceRecord(TVexoPanel& aPanel,
                                                      const QByteArray& aRecord) {
  TConfiguredDevice& codec = aPanel.ReadRecords();
  codec.UseCorrelationConfigData = false;
  codec.Reset();
  codec.ReadStream(aRecord);
  // Only the low byte of the model field is kept: 0x0112 gives 18.
  return {static_cast<int>(codec.Get(TDeviceField::DeviceAddr)),
          static_cast<int>(codec.Get(TDeviceField::ModelType) & 0xFF)};
}

// Must follow ReadDeviceRecord for the same record: settings come from the read state, and aRecord
// supplies only the trailing bytes.
void PanelRecordCodec::LoadDeviceRecord(TVexoPanel& aPanel, TPropDevice& aDevice,
                                        const QByteArray& aRecord) {
  TConfiguredDevice& codec = aPanel.ReadRecords();
  LoadExpectedDevice(aDevice, codec);
  if (DefaultDevices) DefaultDevices->SetProperties(aDevice, false);
  aDevice.setByte_Pool(bytePoolAfter(aRecord, codec.Size()));
}
