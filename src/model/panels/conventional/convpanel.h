#pragma once

// TConvPanel, the document object of a Brell panel file (Brell302, Brell502, Brell1004).
//
// A Brell panel reports either through its own dialer or through an attached dialer of the
// Korr kind; Dialer_Model of the PANEL object says which. The shared dialer, line timing and
// account objects work on the element that Dialer_Model selects (Dialer or KorrDialer), while
// the "Korr_" dialer, line timing and account objects always work on KorrDialer. The family
// also keeps the event codes of both dialers and the remote modules.
//
// A panel file that cannot be opened is not told to the user here: the caller shows
// GetLastError. The models (brellmodels.h) only decide the IDC and NAC zone objects. Creating the
// event objects writes their names into the document (each name goes through the write bridge), so
// Initialize needs a bound document holding at least as many event elements as there are
// event objects.

#include <functional>
#include <vector>

#include "documents/brell/brellpanel.h"
#include "model/panels/conventional/convfamily.h"
#include "model/properties/conv/propzones.h"

class TPropConvKorrDialer;
class TPropConvKorrDialerAccount;
class TPropConvKorrDialerConfig;
class TPropKorrIDCEvent;
class TPropKorrNACEvent;
class TPropKorrSystemEvent;
class TPropPanel;

class TConvPanel : public TConvFamily<brelldoc::TXMLPanelType> {
 public:
  explicit TConvPanel(QObject* owner = nullptr);
  ~TConvPanel() override;

  // The event names, in event number order (the n-th name is event n's).
  static const QStringList& SystemEventNames();
  static const QStringList& IDCEventNames();
  static const QStringList& NACEventNames();
  static const QStringList& KorrSystemEventNames();
  static const QStringList& KorrIDCEventNames();
  static const QStringList& KorrNACEventNames();

  // ---- Document and property objects ----
  // The bound panel document; null until OpenPanel.
  const brelldoc::TXMLPanelType& XMLConvPanel() const { return fXMLDocument; }
  TPropPanel* PropPanel() const { return fPropPanel; }
  TPropConvKorrDialer* PropKorrDialer() const { return fPropConvKorrDialer; }
  TPropConvKorrDialerConfig* PropKorrDialerConfig() const { return fPropConvKorrDialerConfig; }
  const std::vector<TPropSystemEvent*>& PropSystemEvents() const { return fPropSystemEvents; }
  const std::vector<TPropIDCEvent*>& PropIDCEvents() const { return fPropIDCEvents; }
  const std::vector<TPropNACEvent*>& PropNACEvents() const { return fPropNACEvents; }
  const std::vector<TPropRestoreEvent*>& PropRestoreEvents() const { return fPropRestoreEvents; }
  const std::vector<TPropKorrSystemEvent*>& PropKorrSystemEvents() const {
    return fPropKorrSystemEvents;
  }
  const std::vector<TPropKorrIDCEvent*>& PropKorrIDCEvents() const { return fPropKorrIDCEvents; }
  const std::vector<TPropKorrNACEvent*>& PropKorrNACEvents() const { return fPropKorrNACEvents; }
  // Numbered objects, from 1; each raises "List index out of bounds (n)" outside its range.
  TPropIDCZone* GetPropIDCZone(int ZoneNum) const;
  TPropSystemEvent* GetPropSystemEvent(int EventID) const;
  TPropIDCEvent* GetPropIDCEvent(int EventID) const;
  TPropNACEvent* GetPropNACEvent(int EventID) const;
  TPropRestoreEvent* GetPropRestoreEvent(int EventID) const;
  TPropKorrSystemEvent* GetPropKorrSystemEvent(int EventID) const;
  TPropKorrIDCEvent* GetPropKorrIDCEvent(int EventID) const;
  TPropKorrNACEvent* GetPropKorrNACEvent(int EventID) const;
  TPropConvKorrDialerAccount* GetPropKorrDialerAccount(int AccountNum) const;

  // The main window's handler of IDC zone changes works on zone pairs (1 with 2, 3 with 4), so
  // the last zone of an odd count gets none.
  void SetOnUpdateIDC(const TOnUpdateProperty& handler);

  // ---- Family operations ----
  int GetNumIDCZones() override;
  void Initialize() override;
  void EnableUpdate(bool aEnable) override;

  // The base's status document, then the IDC and NAC zone names copied into it by position.


  // ---- Creation steps ----
  void CreatePropAccounts() override;
  void CreatePropDialerConfig() override;
  void CreatePropDialer() override;
  virtual void CreatePropPanel();
  // Creates no zone: the models do.
  virtual void CreatePropIDCZones();
  virtual void CreatePropSystemEvents();
  virtual void CreatePropIDCEvents();
  virtual void CreatePropNACEvents();
  virtual void CreatePropRestoreEvents();

  // ---- Bridges ----
  bool SetDialerConfig(TPropBase* Sender, const QString& PropName,
                       const QString& PropValue) override;
  bool SetDialer(TPropBase* Sender, const QString& PropName, const QString& PropValue) override;
  bool SetConvKorrDialer(TPropBase* Sender, const QString& PropName,
                         const QString& PropValue) override;
  bool SetAccount(int AccountNum, const QString& PropName, const QString& PropValue) override;
  bool SetConvKorrDialerAccount(int AccountNum, const QString& PropName,
                                const QString& PropValue) override;
  QString GetDialerConfig(TPropBase* Sender, const QString& PropName) override;
  QString GetDialer(TPropBase* Sender, const QString& PropName) override;
  QString GetConvKorrDialer(TPropBase* Sender, const QString& PropName) override;
  QString GetAccount(int AccountNum, const QString& PropName) override;
  QString GetConvKorrDialerAccount(int AccountNum, const QString& PropName) override;

  virtual bool SetConvKorrDialerConfig(TPropBase* Sender, const QString& PropName,
                                       const QString& PropValue);
  virtual bool SetKorrIDCEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual bool SetKorrSystemEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual bool SetNACEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual bool SetKorrNACEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual bool SetRestoreEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual QString GetConvKorrDialerConfig(TPropBase* Sender, const QString& PropName);
  virtual QString GetKorrIDCEvent(int EventID, const QString& PropName);
  virtual QString GetKorrSystemEvent(int EventID, const QString& PropName);
  virtual QString GetNACEvent(int EventID, const QString& PropName);
  virtual QString GetKorrNACEvent(int EventID, const QString& PropName);
  virtual QString GetRestoreEvent(int EventID, const QString& PropName);

 protected:
  TPropPanel* PanelObject() const override;
  // Creates NAC zones 1 to `count` of the model's NAC zone class, each relayed by its number.
  template <class Zone>
  void CreateNACZones(int count);
  // Creates IDC zones 1 to `count`, each relayed by its number; `restrict` adapts zone n.
  void CreateIDCZones(int count, const std::function<void(TPropIDCZone&, int)>& restrict = {});

  std::vector<TPropIDCZone*> fPropIDCZones;

 private:
  // The dialer the shared dialer objects work on: KorrDialer when Dialer_Model is KorrDACT.
  bool UsesKorrDialer() const;

  TPropPanel* fPropPanel = nullptr;
  std::vector<TPropSystemEvent*> fPropSystemEvents;
  std::vector<TPropIDCEvent*> fPropIDCEvents;
  std::vector<TPropNACEvent*> fPropNACEvents;
  std::vector<TPropRestoreEvent*> fPropRestoreEvents;
  std::vector<TPropKorrSystemEvent*> fPropKorrSystemEvents;
  std::vector<TPropKorrIDCEvent*> fPropKorrIDCEvents;
  std::vector<TPropKorrNACEvent*> fPropKorrNACEvents;
  TPropConvKorrDialer* fPropConvKorrDialer = nullptr;
  TPropConvKorrDialerConfig* fPropConvKorrDialerConfig = nullptr;
  std::vector<TPropConvKorrDialerAccount*> fPropConvKorrDialerAccounts;
};

template <class Zone>
void TConvPanel::CreateNACZones(int count) {
  CreateZones<Zone, TPropNACZone>(fPropNACZones, count, "NAC_Zone_", &TPropNACZone::OnGetNACZone,
                                  &TPropNACZone::OnSetNACZone, &TPanelBase::GetNACZone,
                                  &TPanelBase::SetNACZone, {});
}
