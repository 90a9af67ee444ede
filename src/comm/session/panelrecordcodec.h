#pragma once

// How the session turns a panel object's settings into the configuration records it writes,
// and the records it reads back into a panel object. Every record built or read also leaves
// its raw copy (the panel objects keep those). A record that cannot be built or read throws
// QuenbyError.

#include <QByteArray>

class TVexoPanel;

// The destinations of the configuration records in a write or read request.
inline constexpr quint8 kPanelDest = 0;
inline constexpr quint8 kDACTDest = 1;
inline constexpr quint8 kDeviceDest = 2;
inline constexpr quint8 kOPDest = 3;
inline constexpr quint8 kOHDest = 4;
inline constexpr quint8 kUserKeyDest = 5;

class PanelRecordCodec {
 public:
  virtual ~PanelRecordCodec() = default;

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
