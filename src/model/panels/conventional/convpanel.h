#pragma once

// TConvPanel, the document object of a Brell panel file (Brell302, Brell502, Brell1004).
//
// A Brell panel reports either through its own dialer or through an attached dialer of the
// Korr kind; Dialer_Model of the PANEL object says which. The shared dialer, line timing and
// account objects work on the element that Dialer_Model selects (Dialer or KorrDialer), while
// the "Korr_" dialer, line timing and account objects always work on KorrDialer. The family
// also keeps the event codes of both dialers (the attached dialer's events are those of the
// Korr family), its one NAC event and its restore event.
//
// A panel file that cannot be opened is not told to the user here: the caller shows
// GetLastError. The models (brellmodels.h) only decide the IDC and NAC zone objects. Creating the
// event objects writes their names into the document (each name goes through the write bridge), so
// Initialize needs a bound document holding at least as many event elements as there are
// event objects.

#include <vector>

#include "model/panels/conventional/convfamily.h"

class TConvPanel : public TConvFamily<TBrellKinds> {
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
  TPropConvKorrDialer* PropKorrDialer() const { return fPropConvKorrDialer; }
  TPropConvKorrDialerConfig* PropKorrDialerConfig() const { return fPropConvKorrDialerConfig; }
  const std::vector<TPropKorrSystemEvent*>& PropKorrSystemEvents() const {
    return fPropKorrSystemEvents;
  }
  const std::vector<TPropKorrIDCEvent*>& PropKorrIDCEvents() const { return fPropKorrIDCEvents; }
  const std::vector<TPropKorrNACEvent*>& PropKorrNACEvents() const { return fPropKorrNACEvents; }
  // Numbered objects, from 1; each raises "List index out of bounds (n)" outside its range.
  TPropKorrSystemEvent* GetPropKorrSystemEvent(int EventID) const;
  TPropKorrIDCEvent* GetPropKorrIDCEvent(int EventID) const;
  TPropKorrNACEvent* GetPropKorrNACEvent(int EventID) const;
  TPropConvKorrDialerAccount* GetPropKorrDialerAccount(int AccountNum) const;

  // The main window's handler of IDC zone changes works on zone pairs (1 with 2, 3 with 4), so
  // the last zone of an odd count gets none.
  void SetOnUpdateIDC(const TOnUpdateProperty& handler);

  // ---- Family operations ----
  // The family's objects, the attached dialer's and the restore event; the PANEL object keeps
  // its own switch.
  void EnableUpdate(bool aEnable) override;

  // ---- Creation steps ----
  void CreatePropAccounts() override;
  void CreatePropDialerConfig() override;
  void CreatePropDialer() override;
  // Each creates the panel's own events, then the attached dialer's.
  void CreatePropSystemEvents() override;
  void CreatePropIDCEvents() override;
  void CreatePropNACEvents() override;
  virtual void CreatePropRestoreEvents();

  // ---- Bridges ----
  // The shared dialer objects: the attached dialer's when Dialer_Model is KorrDACT.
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
  bool SetNACEvent(int EventID, const QString& PropName, const QString& PropValue) override;
  QString GetNACEvent(int EventID, const QString& PropName) override;

  virtual bool SetConvKorrDialerConfig(TPropBase* Sender, const QString& PropName,
                                       const QString& PropValue);
  virtual bool SetKorrIDCEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual bool SetKorrSystemEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual bool SetKorrNACEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual bool SetRestoreEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual QString GetConvKorrDialerConfig(TPropBase* Sender, const QString& PropName);
  virtual QString GetKorrIDCEvent(int EventID, const QString& PropName);
  virtual QString GetKorrSystemEvent(int EventID, const QString& PropName);
  virtual QString GetKorrNACEvent(int EventID, const QString& PropName);
  virtual QString GetRestoreEvent(int EventID, const QString& PropName);

 protected:
  void CreateFamilyObjects() override;

 private:
  // The dialer the shared dialer objects work on: KorrDialer when Dialer_Model is KorrDACT.
  bool UsesKorrDialer() const;

  std::vector<TPropKorrSystemEvent*> fPropKorrSystemEvents;
  std::vector<TPropKorrIDCEvent*> fPropKorrIDCEvents;
  std::vector<TPropKorrNACEvent*> fPropKorrNACEvents;
  TPropConvKorrDialer* fPropConvKorrDialer = nullptr;
  TPropConvKorrDialerConfig* fPropConvKorrDialerConfig = nullptr;
  std::vector<TPropConvKorrDialerAccount*> fPropConvKorrDialerAccounts;
};
