#pragma once

// What the two conventional panel families (TConvPanel for the Brell panels, TKorrPanel for
// the Korr panels) do alike on their own kind of document: binding, saving and renaming the
// panel file, copying zone names into the status document, creating the PANEL, zone, event and
// remote-module objects, and the bridges of the groups whose elements both documents place
// alike (the document's own dialer among them). Each family names its document and object
// classes (TBrellKinds, TKorrKinds) and gives its key tables and event names as data
// (convfamilytables.h); what really differs (the Brell panel's attached Korr-kind dialer and
// restore event, the Korr panel's numbered NAC events and cross zones) stays with the family.

#include <QStringList>
#include <functional>
#include <type_traits>
#include <vector>

#include "documents/brell/brellpanel.h"
#include "documents/korr/korrpanel.h"
#include "model/panels/base/panelbase.h"
#include "model/panels/base/panelbridge.h"
#include "model/panels/conventional/convfamilytables.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/propstatus.h"
#include "model/properties/conv/propzones.h"

// The document and property object classes of each family.
struct TBrellKinds {
  using Root = brelldoc::TXMLPanelType;
  using Panel = TPropPanel;
  using IDCZone = TPropIDCZone;
  using NACZone = TPropNACZone;
  using SystemEvent = TPropSystemEvent;
  using IDCEvent = TPropIDCEvent;
  using NACEvent = TPropNACEvent;
};
struct TKorrKinds {
  using Root = korrdoc::TXMLPanelType;
  using Panel = TPropKorrPanel;
  using IDCZone = TPropKorrIDCZone;
  using NACZone = TPropKorrNACZone;
  using SystemEvent = TPropKorrSystemEvent;
  using IDCEvent = TPropKorrIDCEvent;
  using NACEvent = TPropKorrNACEvent;
};

// Numbered item `number` (from 1) of a document collection, through a key table.
template <class Items>
bool WriteNumbered(const TBridgeTable& table, const Items& items, int number,
                   const QString& PropName, const QString& PropValue) {
  return table.Write(items.Get(BridgeItem(number)), PropName, PropValue);
}
template <class Items>
QString ReadNumbered(const TBridgeTable& table, const Items& items, int number,
                     const QString& PropName) {
  return table.ReadText(items.Get(BridgeItem(number)), PropName);
}

template <class Kinds>
class TConvFamily : public TPanelBase {
 public:
  using Root = typename Kinds::Root;
  using Panel = typename Kinds::Panel;
  using IDCZone = typename Kinds::IDCZone;
  using NACZone = typename Kinds::NACZone;
  using SystemEvent = typename Kinds::SystemEvent;
  using IDCEvent = typename Kinds::IDCEvent;
  using NACEvent = typename Kinds::NACEvent;
  using TLoad = Root (*)(const QString& fileName);

  // The name, model and version are those of the PANEL object.
  QString GetPanelName() override;
  void SetPanelName(const QString& Value) override;
  TPanelType Panel_Type() override;
  // The main window's handler of NAC zone changes, given to every NAC zone.
  void SetOnUpdateNAC(const TOnUpdateProperty& handler);

  // ---- Document and property objects ----
  Panel* PropPanel() const { return fPropPanel; }
  const std::vector<SystemEvent*>& PropSystemEvents() const { return fPropSystemEvents; }
  const std::vector<IDCEvent*>& PropIDCEvents() const { return fPropIDCEvents; }
  const std::vector<NACEvent*>& PropNACEvents() const { return fPropNACEvents; }
  const std::vector<TPropRestoreEvent*>& PropRestoreEvents() const { return fPropRestoreEvents; }
  TPropRemoteModule* PropRemoteModule() const { return fPropRemoteModule; }
  // Numbered objects, from 1; each raises "List index out of bounds (n)" outside its range.
  IDCZone* GetPropIDCZone(int ZoneNum) const { return itemAt(fPropIDCZones, ZoneNum - 1); }
  SystemEvent* GetPropSystemEvent(int EventID) const {
    return itemAt(fPropSystemEvents, EventID - 1);
  }
  IDCEvent* GetPropIDCEvent(int EventID) const { return itemAt(fPropIDCEvents, EventID - 1); }
  NACEvent* GetPropNACEvent(int EventID) const { return itemAt(fPropNACEvents, EventID - 1); }
  TPropRestoreEvent* GetPropRestoreEvent(int EventID) const {
    return itemAt(fPropRestoreEvents, EventID - 1);
  }

  // ---- Family operations ----
  int GetNumIDCZones() override { return static_cast<int>(fPropIDCZones.size()); }
  // The base's objects, then the PANEL object, the zones, the system, IDC and NAC events,
  // the family's own objects (CreateFamilyObjects) and the remote modules.
  void Initialize() override;
  // The base's objects, the zones of every model, the events and the remote modules; the
  // PANEL object and the family's own objects are the family's.
  void EnableUpdate(bool aEnable) override;

  // ---- Files ----
  // Binds the panel file. A missing file: false with " File does not exist!" as the last
  // error; a file that is no panel document of the family: false with "Cannot parse data".
  // The family decides whether the user is told (its tables' tellOpenFailure).
  bool OpenPanel(const QString& aPanelFilePath) override;
  bool OpenFailureTold() const override { return tables_.tellOpenFailure; }
  // Stamps LastModified (the local moment as a day count, "." as decimal point in any locale)
  // and saves the document to its own file (SavePanelAs: to FileName, the document keeping
  // its own file); false when no document is bound. Errors of the save raise.
  bool SavePanel() override;
  bool SavePanelAs(const QString& FileName) override;
  QByteArray DocumentBytes() override;
  bool RestoreDocument(const QByteArray& bytes) override;
  QString DocumentFileName() const override {
    return fXMLDocument.isNull() ? QString() : fXMLDocument.OwnerDocument().fileName();
  }
  // Puts the zones of the file in the places their numbers name (a zone missing from the file
  // is added with a new zone's settings, a number given twice keeps its first zone; each is
  // said), then puts back what the objects cannot take, as every panel does.
  QStringList PutBackStoredValues(const QString& fileName) override;
  // A hidden key whose attribute another key of its table serves as well (the test frequency
  // of a Korr-kind dialer, the number of hours of its AC-fail delay) is that key's value; the
  // model is the one the project opened the file as.
  bool StoredValueShared(TPropBase& object, const QString& propName) override;
  // Saves the panel, moves its file and its history file to the new name, binds the moved file
  // and writes the new name into it, the PANEL object's update handler held back meanwhile.
  // A name that has a panel file already: "Panel name must be unique" through the error event,
  // false, nothing saved or moved. A move that fails: false, the document still bound to the
  // old file.
  bool RenamePanel(const QString& OldPanelName, const QString& NewPanelName) override;

  // ---- Creation steps ----
  virtual void CreatePropPanel();
  // Creates no zone: the models do.
  virtual void CreatePropIDCZones();
  virtual void CreatePropSystemEvents();
  virtual void CreatePropIDCEvents();
  virtual void CreatePropNACEvents();
  virtual void CreatePropRemoteModule();

  // ---- Bridges of the groups both documents place alike ----
  bool SetPanel(TPropBase* Sender, const QString& PropName, const QString& PropValue) override;
  bool SetPanelContact(TPropBase* Sender, const QString& PropName,
                       const QString& PropValue) override;
  bool SetNACZone(int ZoneNum, const QString& PropName, const QString& PropValue) override;
  bool SetLCD(int LCDNum, const QString& PropName, const QString& PropValue) override;
  QString GetPanel(TPropBase* Sender, const QString& PropName) override;
  QString GetPanelContact(TPropBase* Sender, const QString& PropName) override;
  QString GetNACZone(int ZoneNum, const QString& PropName) override;
  QString GetLCD(int LCDNum, const QString& PropName) override;
  // The dialer, its line timing and its accounts: the document's own Dialer element.
  bool SetDialerConfig(TPropBase* Sender, const QString& PropName,
                       const QString& PropValue) override;
  bool SetDialer(TPropBase* Sender, const QString& PropName, const QString& PropValue) override;
  bool SetAccount(int AccountNum, const QString& PropName, const QString& PropValue) override;
  QString GetDialerConfig(TPropBase* Sender, const QString& PropName) override;
  QString GetDialer(TPropBase* Sender, const QString& PropName) override;
  QString GetAccount(int AccountNum, const QString& PropName) override;

  virtual bool SetIDCZone(int ZoneNum, const QString& PropName, const QString& PropValue);
  virtual bool SetIDCEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual bool SetSystemEvent(int EventID, const QString& PropName, const QString& PropValue);
  // The families store their NAC events differently.
  virtual bool SetNACEvent(int EventID, const QString& PropName, const QString& PropValue) = 0;
  virtual bool SetRemoteModule(TPropBase* Sender, const QString& PropName,
                               const QString& PropValue);
  virtual QString GetIDCZone(int ZoneNum, const QString& PropName);
  virtual QString GetIDCEvent(int EventID, const QString& PropName);
  virtual QString GetSystemEvent(int EventID, const QString& PropName);
  virtual QString GetNACEvent(int EventID, const QString& PropName) = 0;
  virtual QString GetRemoteModule(TPropBase* Sender, const QString& PropName);

 protected:
  TConvFamily(QObject* owner, TLoad load, const TConvFamilyTables& tables);

  // The bound document; raises when none is bound (the objects' values live only there).
  const Root& Document() const;
  const TConvFamilyTables& Tables() const { return tables_; }
  // Sets the update switch of every object of the list.
  template <class List>
  static void EnableAll(const List& list, bool aEnable) {
    for (TPropBase* object : list) object->EnableUpdate = aEnable;
  }
  // What only the family creates, after the NAC events.
  virtual void CreateFamilyObjects() {}
  QString HistoryPanelVersion() override;
  bool NewStatus(const QString& aFileName) override;
  void ShowPanelReport(const QString& FileName) override;
  void ShowStatusReport(const QString& FileName) override;
  void ShowPanelDiffReport(const QString& PanelName) override;
  // Previews the report that `request` names, for the open project; with waitWindow the
  // application's wait window shows until the report starts.
  void PreviewReport(ConvReportRequest request, bool waitWindow);
  // Copies the NAC (with idcNames also the IDC) zone names of the panel document into the
  // bound status document by position.
  void CopyZoneNamesToStatus(bool idcNames);

  // Creates IDC zones 1 to `count`, each relayed by its number; `restrict` adapts zone n.
  void CreateIDCZones(int count, const std::function<void(IDCZone&, int)>& restrict = {}) {
    CreateZones<IDCZone, IDCZone>(fPropIDCZones, count, "IDC_Zone_", &IDCZone::OnGetIDCZone,
                                  &IDCZone::OnSetIDCZone, &TConvFamily::GetIDCZone,
                                  &TConvFamily::SetIDCZone, restrict);
  }
  // Creates NAC zones 1 to `count` of the model's NAC zone class (the family's by default),
  // each relayed by its number; `restrict` adapts zone n.
  template <class Zone = NACZone>
  void CreateNACZones(int count,
                      const std::function<void(std::type_identity_t<Zone>&, int)>& restrict = {}) {
    CreateZones<Zone, NACZone>(fPropNACZones, count, "NAC_Zone_", &NACZone::OnGetNACZone,
                               &NACZone::OnSetNACZone, &TPanelBase::GetNACZone,
                               &TPanelBase::SetNACZone, restrict);
  }

  // Creates zones 1 to `count` of the Zone class into `list`, each named `prefix` + its
  // number and relayed by its number to the bridge pair of this panel; `restrict` adapts
  // zone n.
  template <class Zone, class Item, class List, class OnGet, class OnSet, class Owner>
  void CreateZones(List& list, int count, const char* prefix, OnGet Item::*onGet,
                   OnSet Item::*onSet, QString (Owner::*get)(int, const QString&),
                   bool (Owner::*set)(int, const QString&, const QString&),
                   const std::function<void(Zone&, int)>& restrict) {
    list.clear();
    for (int n = 1; n <= count; ++n) {
      auto* zone = new Zone(this);
      wireNumbered<Item>(zone, onGet, onSet, static_cast<Owner*>(this), get, set);
      zone->ZoneNum = n;
      zone->setObjectName(QLatin1String(prefix) + QString::number(n));
      if (restrict) restrict(*zone, n);
      list.push_back(zone);
    }
  }

  // Creates one event object per name, numbered from 1, each relayed by its number to the
  // bridge pair and named `prefix` + its name; then sets its Event to the name, which the
  // write bridge stores in the document.
  template <class Event, class Item, class OnGet, class OnSet, class Owner>
  void CreateEvents(std::vector<Event*>& list, const QStringList& names, const QString& prefix,
                    OnGet Item::*onGet, OnSet Item::*onSet,
                    QString (Owner::*get)(int, const QString&),
                    bool (Owner::*set)(int, const QString&, const QString&)) {
    list.clear();
    for (int n = 1; n <= names.size(); ++n) {
      auto* event = new Event(this);
      wireNumbered<Item>(event, onGet, onSet, static_cast<Owner*>(this), get, set);
      event->EventID = n;
      event->setObjectName(prefix + names[n - 1]);
      event->setEvent(names[n - 1]);
      list.push_back(event);
    }
  }

  // Creates a dialer object of the Korr kind relayed to the bridge pair, the rows that belong
  // to the addressable panels' dialers hidden.
  template <class Dialer, class Owner>
  Dialer* CreateKorrKindDialer(QString (Owner::*get)(TPropBase*, const QString&),
                               bool (Owner::*set)(TPropBase*, const QString&, const QString&),
                               const QString& name) {
    auto* dialer = new Dialer(this);
    wireRelay<Owner>(dialer, static_cast<Owner*>(this), get, set);
    for (const char* hidden :
         {"Addr_Transmission_Test_Frequency", "AC_Fail_Delay", "Addr_AC_Fail_Delay"})
      dialer->Hidden(QLatin1String(hidden));
    dialer->setObjectName(name);
    return dialer;
  }

  Root fXMLDocument;
  Panel* fPropPanel = nullptr;
  std::vector<IDCZone*> fPropIDCZones;
  std::vector<SystemEvent*> fPropSystemEvents;
  std::vector<IDCEvent*> fPropIDCEvents;
  std::vector<NACEvent*> fPropNACEvents;
  std::vector<TPropRestoreEvent*> fPropRestoreEvents;
  TPropRemoteModule* fPropRemoteModule = nullptr;

 private:
  TLoad load_;
  const TConvFamilyTables& tables_;
};
