/*
 * Declares the codec that a session manager starts out with, giving paired build and load calls
 * for the panel, DACT, OP, OH, user key and loop 0 point records.
 */
#pragma once

// The configuration records as the addressable panel object builds and reads them.

#include "comm/session/panelrecordcodec.h"

class VexoPanelRecordCodec : public PanelRecordCodec {
 public:
  // The one the session managers use unless they are given another.
  static VexoPanelRecordCodec& Instance();

  QByteArray PanelRecord(TVexoPanel& aPanel) override;
  void LoadPanelRecord(TVexoPanel& aPanel, const QByteArray& aRecord) override;
  QByteArray DACTRecord(TVexoPanel& aPanel) override;
  void LoadDACTRecord(TVexoPanel& aPanel, const QByteArray& aRecord) override;
  QByteArray OPRecord(TVexoPanel& aPanel) override;
  void LoadOPRecord(TVexoPanel& aPanel, const QByteArray& aRecord) override;
  // The write counts accounts from 1: up to 8 above database version 14, otherwise account 1
  // alone.
  QByteArray OHRecord(TVexoPanel& aPanel, int aAccount) override;
  void LoadOHRecord(TVexoPanel& aPanel, const QByteArray& aRecord, int aAccount) override;
  // aIndex counts from 0, so index 0 is the key logged as User Key 1.
  QByteArray UserKeyRecord(TVexoPanel& aPanel, int aIndex) override;
  void LoadUserKeyRecord(TVexoPanel& aPanel, const QByteArray& aRecord, int aIndex) override;
  // The write sets aFirst for address 0 only.
  QByteArray Loop0PointRecord(TVexoPanel& aPanel, int aCategory, int aAddress, int aIndex,
                              bool aFirst) override;
  void LoadLoop0PointRecord(TVexoPanel& aPanel, const QByteArray& aRecord, int aCategory,
                            int aAddress, int aIndex) override;
};
