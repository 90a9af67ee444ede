#pragma once

// The chains that write and read a conventional panel's dialer memory one block at a time,
// each request sent from the reply of the one before: accounts, settings, system events, the
// IDC and NAC event tables, the restore codes (Brell dialer), the IDC zone texts (Korr panels)
// and the two display lines; and the one-step access-code change. Where a block's bytes come
// from and go to is the business of ConvMapValues; the chains only order, address and check.

#include <QByteArray>

#include "comm/conventional/convlinkpanel.h"
#include "comm/conventional/maps/convmemmap.h"

// The values of one panel document as memory blocks.
class ConvMapValues {
 public:
  virtual ~ConvMapValues() = default;
  virtual bool KorrPanel() = 0;
  // The dialer layout in use: KorrDACT for a Korr panel or a Brell panel with that dialer.
  virtual ConvMap::Layout DialerLayout() = 0;
  virtual int NumIDCZones() = 0;
  virtual int NumNACZones() = 0;
  virtual QByteArray PanelBlock() = 0;
  // Stores a panel block read; false when something read could not be stored.
  virtual bool DecodePanelBlock(const QByteArray& block) = 0;
  virtual void DecodeModuleBytes(quint8 first, quint8 second) = 0;
  // The bytes to write of block `n` (account, zone, NAC zone or line number).
  virtual QByteArray DialerBlockData(ConvMap::DialerBlock block, int n) = 0;
  // Stores a block read; false when something read could not be stored (it is then left as
  // it was).
  virtual bool DecodeDialerBlock(ConvMap::DialerBlock block, int n, const QByteArray& bytes) = 0;
  // The access code was written: the passcode is now the panel's old passcode.
  virtual void AccessCodeChanged() = 0;
};

class ConvMemoryChains : public ConvMemoryMap {
 public:
  explicit ConvMemoryChains(ConvMapValues& values) : values_(values) {}

  QByteArray PanelBlock(ConvLinkPanel&) override { return values_.PanelBlock(); }
  bool DecodePanelBlock(ConvLinkPanel&, const QByteArray& block) override {
    return values_.DecodePanelBlock(block);
  }
  void DecodeModuleBytes(ConvLinkPanel&, quint8 first, quint8 second) override {
    values_.DecodeModuleBytes(first, second);
  }
  void StartDialerWrite(TCommunication& link) override;
  void StartDialerRead(TCommunication& link) override;
  void ChangeAccessCode(TCommunication& link) override;
  void HandleReply(TCommunication& link, quint8 command) override;

 private:
  void write(TCommunication& link, ConvMap::DialerBlock block, int n);
  void read(TCommunication& link, ConvMap::DialerBlock block, int n);
  void writeAccepted(TCommunication& link, ConvMap::DialerBlock block);
  // A block the dialer layout has no place for: the operation ends without its result.
  void noPlace(TCommunication& link);
  void readDecoded(TCommunication& link, ConvMap::DialerBlock block);
  // The number of a block under way: its counter's value, 1 for a block with no number.
  int counter(TCommunication& link, ConvMap::DialerBlock block);

  ConvMapValues& values_;
};
