#pragma once

// TKorrPanel, the document object of a Korr panel file (Korr302, Korr502, Korr1004).
//
// The twin of the Brell family (convpanel.h) with one dialer only (the document's Dialer), no
// restore event, value sets stored without their "pp", "wd" and "lo" prefixes, and the panel
// and zone settings of its own. Unlike the Brell family it tells the user itself, through the
// prompt, when a panel file cannot be opened (a missing file: " File does not exist!"; a file
// that is no Korr panel document: the reader's own message).
//
// The models (korrmodels.h) decide the zone objects and pair cross zones.

#include <functional>
#include <vector>

#include "documents/korr/korrpanel.h"
#include "model/panels/conventional/convfamily.h"

class TPropKorrIDCEvent;
class TPropKorrIDCZone;
class TPropKorrNACZone;
class TPropKorrNACEvent;
class TPropKorrPanel;
class TPropKorrSystemEvent;
class TPropRestoreEvent;

class TKorrPanel : public TConvFamily<korrdoc::TXMLPanelType> {
 public:
  explicit TKorrPanel(QObject* owner = nullptr);
  ~TKorrPanel() override;

  // The event names, in event number order.
  static const QStringList& SystemEventNames();
  static const QStringList& IDCEventNames();
  static const QStringList& NACEventNames();

  // ---- Document and property objects ----
  const korrdoc::TXMLPanelType& XMLKorrPanel() const { return fXMLDocument; }
  TPropKorrPanel* PropPanel() const { return fPropPanel; }
  const std::vector<TPropKorrSystemEvent*>& PropSystemEvents() const { return fPropSystemEvents; }
  const std::vector<TPropKorrIDCEvent*>& PropIDCEvents() const { return fPropIDCEvents; }
  const std::vector<TPropKorrNACEvent*>& PropNACEvents() const { return fPropNACEvents; }
  // Empty: the family has no restore event.
  const std::vector<TPropRestoreEvent*>& PropRestoreEvents() const { return fPropRestoreEvents; }
  // Numbered objects, from 1; each raises "List index out of bounds (n)" outside its range.
  TPropKorrIDCZone* GetPropIDCZone(int ZoneNum) const;
  TPropKorrSystemEvent* GetPropSystemEvent(int EventID) const;
  TPropKorrIDCEvent* GetPropIDCEvent(int EventID) const;
  TPropKorrNACEvent* GetPropNACEvent(int EventID) const;
  TPropRestoreEvent* GetPropRestoreEvent(int EventID) const;

  // The main window's handler of IDC zone changes, given to every IDC zone.
  void SetOnUpdateIDC(const TOnUpdateProperty& handler);

  // ---- Family operations ----
  int GetNumIDCZones() override;
  void Initialize() override;
  void EnableUpdate(bool aEnable) override;

  // The base's status document, then the NAC zone names copied into it by position; the IDC
  // names of the status document stay as they are.


  // ---- Creation steps ----
  void CreatePropAccounts() override;
  void CreatePropDialerConfig() override;
  void CreatePropDialer() override;
  void CreatePropBanner() override;
  virtual void CreatePropPanel();
  // Creates no zone: the models do.
  virtual void CreatePropIDCZones();
  virtual void CreatePropSystemEvents();
  virtual void CreatePropIDCEvents();
  virtual void CreatePropNACEvents();
  // Not part of Initialize: one restore event with no bridges, its values kept in the object.
  virtual void CreatePropRestoreEvents();

  // ---- Bridges ----
  bool SetDialerConfig(TPropBase* Sender, const QString& PropName,
                       const QString& PropValue) override;
  bool SetDialer(TPropBase* Sender, const QString& PropName, const QString& PropValue) override;
  bool SetAccount(int AccountNum, const QString& PropName, const QString& PropValue) override;
  QString GetDialerConfig(TPropBase* Sender, const QString& PropName) override;
  QString GetDialer(TPropBase* Sender, const QString& PropName) override;
  QString GetAccount(int AccountNum, const QString& PropName) override;

  virtual bool SetNACEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual QString GetNACEvent(int EventID, const QString& PropName);

 protected:
  TPropPanel* PanelObject() const override;
  // Creates IDC zones 1 to `count`, each relayed by its number; `restrict` adapts zone n.
  void CreateIDCZones(int count, const std::function<void(TPropKorrIDCZone&, int)>& restrict = {});
  // Creates NAC zones 1 to `count`, each relayed by its number; `restrict` adapts zone n.
  void CreateNACZones(int count, const std::function<void(TPropKorrNACZone&, int)>& restrict = {});
  // Zones pair 1 with 2, 3 with 4, ...: an odd zone set to cross-zone alarm takes its even
  // partner, whose every property is then read-only. Run once on the configuration opened;
  // later changes are the main window's zone handler's.
  void PairCrossZones();

  std::vector<TPropKorrIDCZone*> fPropIDCZones;

 private:
  TPropKorrPanel* fPropPanel = nullptr;
  std::vector<TPropKorrSystemEvent*> fPropSystemEvents;
  std::vector<TPropKorrIDCEvent*> fPropIDCEvents;
  std::vector<TPropKorrNACEvent*> fPropNACEvents;
  std::vector<TPropRestoreEvent*> fPropRestoreEvents;
};
