#pragma once

// TKorrPanel, the document object of a Korr panel file (Korr302, Korr502, Korr1004).
//
// The twin of the Brell family (convpanel.h) with one dialer only (the document's Dialer), NAC
// events numbered as the other events, no restore event in the document, value sets stored
// without their "pp", "wd" and "lo" prefixes, and the panel and zone settings of its own. Unlike
// the Brell family it tells the user itself, through the prompt, when a panel file cannot be
// opened (a missing file: " File does not exist!"; a file that is no Korr panel document: the
// reader's own message).
//
// The models (korrmodels.h) decide the zone objects and pair cross zones.

#include "model/panels/conventional/convfamily.h"

class TKorrPanel : public TConvFamily<TKorrKinds> {
 public:
  explicit TKorrPanel(QObject* owner = nullptr);
  ~TKorrPanel() override;

  // The event names, in event number order.
  static const QStringList& SystemEventNames();
  static const QStringList& IDCEventNames();
  static const QStringList& NACEventNames();

  // ---- Document and property objects ----
  const korrdoc::TXMLPanelType& XMLKorrPanel() const { return fXMLDocument; }

  // The main window's handler of IDC zone changes, given to every IDC zone.
  void SetOnUpdateIDC(const TOnUpdateProperty& handler);

  // ---- Family operations ----
  // The family's objects and the PANEL object.
  void EnableUpdate(bool aEnable) override;

  // ---- Creation steps ----
  void CreatePropAccounts() override;
  void CreatePropDialerConfig() override;
  void CreatePropDialer() override;
  void CreatePropBanner() override;
  // Not part of Initialize: one restore event with no bridges, its values kept in the object.
  virtual void CreatePropRestoreEvents();

  // ---- Bridges ----
  bool SetNACEvent(int EventID, const QString& PropName, const QString& PropValue) override;
  QString GetNACEvent(int EventID, const QString& PropName) override;

 protected:
  // Zones pair 1 with 2, 3 with 4, ...: an odd zone set to cross-zone alarm takes its even
  // partner, whose every property is then read-only. Run once on the configuration opened;
  // later changes are the main window's zone handler's.
  void PairCrossZones();
};
