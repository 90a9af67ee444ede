#pragma once

// A record codec that builds each record as its size in one byte naming the record's kind,
// with its number (IP account, user key, point address) in the second byte, and keeps every
// record it is given to load, with the number it was loaded as. The session's order and
// numbering are then visible in the panel's memory and in what was loaded.

#include <QByteArray>
#include <QString>
#include <vector>

#include "comm/session/panelrecordcodec.h"

class TaggedRecordCodec : public PanelRecordCodec {
 public:
  struct Loaded {
    TVexoPanel* panel;
    char kind;
    int number;
    QByteArray bytes;
  };

  static QByteArray tagged(int size, char kind, int number) {
    QByteArray record(size, kind);
    record[1] = static_cast<char>(number);
    return record;
  }

  QByteArray PanelRecord(TVexoPanel&) override { return tagged(120, 'P', 0); }
  void LoadPanelRecord(TVexoPanel& p, const QByteArray& r) override { keep(p, 'P', 0, r); }
  QByteArray DACTRecord(TVexoPanel&) override { return tagged(135, 'D', 0); }
  void LoadDACTRecord(TVexoPanel& p, const QByteArray& r) override { keep(p, 'D', 0, r); }
  QByteArray OPRecord(TVexoPanel&) override { return tagged(108, 'O', 0); }
  void LoadOPRecord(TVexoPanel& p, const QByteArray& r) override { keep(p, 'O', 0, r); }
  QByteArray OHRecord(TVexoPanel&, int aAccount) override { return tagged(92, 'H', aAccount); }
  void LoadOHRecord(TVexoPanel& p, const QByteArray& r, int aAccount) override {
    keep(p, 'H', aAccount, r);
  }
  QByteArray UserKeyRecord(TVexoPanel&, int aIndex) override { return tagged(92, 'K', aIndex); }
  void LoadUserKeyRecord(TVexoPanel& p, const QByteArray& r, int aIndex) override {
    keep(p, 'K', aIndex, r);
  }
  QByteArray Loop0PointRecord(TVexoPanel&, int, int aAddress, int, bool) override {
    return tagged(247, 'L', aAddress);
  }
  void LoadLoop0PointRecord(TVexoPanel& p, const QByteArray& r, int, int aAddress, int) override {
    keep(p, 'L', aAddress, r);
  }

  // The numbers loaded of a kind, in order, and whether each record carried its own number.
  std::vector<int> numbers(char kind) const {
    std::vector<int> out;
    for (const Loaded& l : loaded)
      if (l.kind == kind) out.push_back(l.number);
    return out;
  }
  bool everyRecordCarriesItsNumber() const {
    for (const Loaded& l : loaded)
      if (l.bytes.size() < 2 || l.bytes[0] != l.kind || l.bytes[1] != static_cast<char>(l.number))
        return false;
    return true;
  }

  std::vector<Loaded> loaded;

 private:
  void keep(TVexoPanel& p, char kind, int number, const QByteArray& r) {
    loaded.push_back({&p, kind, number, r});
  }
};
