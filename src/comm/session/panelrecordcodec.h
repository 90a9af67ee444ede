#pragma once

// How the session turns a panel object's settings into the configuration records it writes,
// and the records it reads back into a panel object. Every record built or read also leaves
// its raw copy (the panel objects keep those). A record that cannot be built or read throws
// QuenbyError.

#include <QByteArray>

class TPropDevice;
class TVexoPanel;

// The destinations of the configuration records in a write or read request.
inline constexpr quint8 kPanelDest = 0;
inline constexpr quint8 kDACTDest = 1;
inline constexpr quint8 kDeviceDest = 2;
inline constexpr quint8 kOPDest = 3;
inline constexpr quint8 kOHDest = 4;
inline constexpr quint8 kUserKeyDest = 5;

// What the header of a received loop-device record names.
struct DeviceRecordHeader {
  int address = 0;
  int model = 0;  // a TDeviceModel ordinal
};

class PanelRecordCodec {
 public:
  virtual ~PanelRecordCodec() = default;

  // The record of a loop device (destination 2) at the database version of the write.
  virtual QByteArray DeviceRecord(TVexoPanel& aPanel, TPropDevice& aDevice, int aVersion);
  // The record that clears the device at aAddress (from 1) of loop aLoop, at the database
  // version of the write.
  virtual QByteArray RemovedDeviceRecord(TVexoPanel& aPanel, int aLoop, int aAddress,
                                         int aVersion);
  // Takes a received loop-device record into the read state of aPanel (whose version is the
  // read's) and answers the address and model it names, so that the device can be made.
  virtual DeviceRecordHeader ReadDeviceRecord(TVexoPanel& aPanel, const QByteArray& aRecord);
  // Loads the record last taken into aPanel's read state into aDevice, with the catalogue's
  // defaults of its model and the bytes after the record as its byte pool.
  virtual void LoadDeviceRecord(TVexoPanel& aPanel, TPropDevice& aDevice,
                                const QByteArray& aRecord);

  // The panel record (destination 0).
  virtual QByteArray PanelRecord(TVexoPanel& aPanel) = 0;
  virtual void LoadPanelRecord(TVexoPanel& aPanel, const QByteArray& aRecord) = 0;
  // The dialer record (destination 1).
  virtual QByteArray DACTRecord(TVexoPanel& aPanel) = 0;
  virtual void LoadDACTRecord(TVexoPanel& aPanel, const QByteArray& aRecord) = 0;
  // The off-premises defaults record (destination 3).
  virtual QByteArray OPRecord(TVexoPanel& aPanel) = 0;
  virtual void LoadOPRecord(TVexoPanel& aPanel, const QByteArray& aRecord) = 0;
  // The IP reporting record of IP account aAccount, 1 to 8 (destination 4).
  virtual QByteArray OHRecord(TVexoPanel& aPanel, int aAccount) = 0;
  virtual void LoadOHRecord(TVexoPanel& aPanel, const QByteArray& aRecord, int aAccount) = 0;
  // The record of user key aIndex, from 0 (destination 5).
  virtual QByteArray UserKeyRecord(TVexoPanel& aPanel, int aIndex) = 0;
  virtual void LoadUserKeyRecord(TVexoPanel& aPanel, const QByteArray& aRecord, int aIndex) = 0;
  // The panel-internal point at aAddress of category aCategory, the aIndex-th of its category
  // (destination 2, loop 0); aFirst: the point at address 0.
  virtual QByteArray Loop0PointRecord(TVexoPanel& aPanel, int aCategory, int aAddress, int aIndex,
                                      bool aFirst) = 0;
  virtual void LoadLoop0PointRecord(TVexoPanel& aPanel, const QByteArray& aRecord, int aCategory,
                                    int aAddress, int aIndex) = 0;
};
