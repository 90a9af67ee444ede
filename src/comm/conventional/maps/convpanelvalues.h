#pragma once

// The memory blocks of a Brell or Korr panel document, taken from and stored into its
// property objects: the panel block and the remote modules, the access code, the accounts and
// settings of the dialer in use, the system, IDC and NAC event tables, the restore codes, the
// display lines and the Korr zone texts.
//
// A Brell panel with an attached Korr-type dialer reports through the "Korr" dialer objects
// of the panel (dialer, line timing, accounts, event lists); its own system events are written
// into the Korr-type table, and what that table reads back lands in the Korr-type list.
//
// Storing a block writes a property only where the block changes its value, so an unchanged
// value fires no update and a value the bytes do not name stays as it was.

#include "comm/conventional/maps/convchains.h"

class TConvPanel;
class TKorrPanel;
class TPanelBase;
class TPropAccount;
class TPropBase;
class TPropKorrDialer;
class TPropDialerConfig;

class ConvPanelValues : public ConvMapValues {
 public:
  // The panel is not owned; a panel of neither family gives empty blocks and stores nothing.
  explicit ConvPanelValues(TPanelBase* panel);

  bool KorrPanel() override;
  ConvMap::Layout DialerLayout() override;
  int NumIDCZones() override;
  int NumNACZones() override;
  QByteArray PanelBlock() override;
  bool DecodePanelBlock(const QByteArray& block) override;
  void DecodeModuleBytes(quint8 first, quint8 second) override;
  QByteArray DialerBlockData(ConvMap::DialerBlock block, int n) override;
  bool DecodeDialerBlock(ConvMap::DialerBlock block, int n, const QByteArray& bytes) override;
  void AccessCodeChanged() override;

  class Binder;

 private:
  // The objects of the dialer in use with the KorrDACT layout.
  struct KorrDialerObjects {
    TPropKorrDialer* dialer;
    TPropDialerConfig* config;
    TPropAccount* accounts[2];
  };
  KorrDialerObjects korrDialer() const;
  TPropAccount* account(int n) const;
  // The event objects of the lists the dialer in use reports.
  TPropBase* systemEvent(int index) const;
  TPropBase* idcEvent(int index) const;
  TPropBase* nacEvent(int index) const;
  TPropBase* idcZone(int n) const;
  TPropBase* nacZone(int n) const;
  bool fourByteEntries();

  void bindBrellPanel(Binder& b, ConvMap::BrellPanelValues& v);
  void bindKorrPanel(Binder& b, ConvMap::KorrPanelValues& v);
  void bindAccount(Binder& b, int n, ConvMap::AccountValues& v);
  void bindBrellSettings(Binder& b, ConvMap::BrellDACTSettings& v);
  void bindKorrSettings(Binder& b, ConvMap::KorrDACTSettings& v);

  QByteArray systemWrite(int part);
  QByteArray eventTable(bool idc, int zone);
  bool decodeSystemRead(int part, const QByteArray& bytes);
  bool decodeEventTable(bool idc, int zone, const QByteArray& bytes);

  TConvPanel* brell_ = nullptr;
  TKorrPanel* korr_ = nullptr;
};
