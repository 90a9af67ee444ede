/*
 * Forwards each configuration record to the matching stream method of TVexoPanel, so the byte
 * layouts stay with the panel and none is defined here. Building goes through one helper that
 * hands the panel an empty array, while loading passes the received bytes straight on. Nothing is
 * caught here: a QuenbyError thrown while building reaches SendConfigurationRecord, which aborts
 * the operation before that record is sent.
 */
#include "comm/session/vexopanelrecordcodec.h"

#include "model/panels/vexo/vexopanel.h"

namespace {

// The record a panel object's builder writes into an empty stream.
template <typename Build>
QByteArray built(Build build) {
  // A fresh array per call keeps bytes of an earlier record out, and a builder that throws leaves
  // no partial record behind.
  QByteArray record;
  build(record);
  return record;
}

}  // namespace

VexoPanelRecordCodec& VexoPanelRecordCodec::Instance() {
  // Built on the first call and kept until the program ends, so the plain pointer a session
  // manager takes to it stays valid.
  static VexoPanelRecordCodec codec;
  return codec;
}

QByteArray VexoPanelRecordCodec::PanelRecord(TVexoPanel& aPanel) {
  return built([&](QByteArray& r) { aPanel.SaveToStream(r); });
}

void VexoPanelRecordCodec::LoadPanelRecord(TVexoPanel& aPanel, const QByteArray& aRecord) {
  aPanel.LoadFromStream(aRecord);
}

QByteArray VexoPanelRecordCodec::DACTRecord(TVexoPanel& aPanel) {
  return built([&](QByteArray& r) { aPanel.SaveDACTConfigToStream(r); });
}

void VexoPanelRecordCodec::LoadDACTRecord(TVexoPanel& aPanel, const QByteArray& aRecord) {
  aPanel.LoadDACTConfigFromStream(aRecord);
}

QByteArray VexoPanelRecordCodec::OPRecord(TVexoPanel& aPanel) {
  return built([&](QByteArray& r) { aPanel.SaveOPConfigToStream(r); });
}

void VexoPanelRecordCodec::LoadOPRecord(TVexoPanel& aPanel, const QByteArray& aRecord) {
  aPanel.LoadOPConfigFromStream(aRecord);
}

QByteArray VexoPanelRecordCodec::OHRecord(TVexoPanel& aPanel, int aAccount) {
  return built([&](QByteArray& r) { aPanel.SaveOHConfigToStream(r, aAccount); });
}

void VexoPanelRecordCodec::LoadOHRecord(TVexoPanel& aPanel, const QByteArray& aRecord,
                                        int aAccount) {
  aPanel.LoadOHConfigFromStream(aRecord, aAccount);
}

QByteArray VexoPanelRecordCodec::UserKeyRecord(TVexoPanel& aPanel, int aIndex) {
  // The panel takes the index before the stream here, but the account after it for OH records.
  return built([&](QByteArray& r) { aPanel.SaveUserKeyConfigToStream(aIndex, r); });
}

void VexoPanelRecordCodec::LoadUserKeyRecord(TVexoPanel& aPanel, const QByteArray& aRecord,
                                             int aIndex) {
  aPanel.LoadUserKeyConfigFromStream(aIndex, aRecord);
}

QByteArray VexoPanelRecordCodec::Loop0PointRecord(TVexoPanel& aPanel, int aCategory,
                                                  int aAddress, int aIndex, bool aFirst) {
  return built([&](QByteArray& r) {
    // Category, address and index are all int, so swapped arguments would still compile.
    aPanel.SaveLoop0DeviceToStream(aCategory, aAddress, aIndex, r, aFirst);
  });
}

void VexoPanelRecordCodec::LoadLoop0PointRecord(TVexoPanel& aPanel, const QByteArray& aRecord,
                                                int aCategory, int aAddress, int aIndex) {
  aPanel.LoadLoop0DeviceFromStream(aCategory, aAddress, aIndex, aRecord);
}
