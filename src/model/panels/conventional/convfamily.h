#pragma once

// What the two conventional panel families (TConvPanel for the Brell panels, TKorrPanel for
// the Korr panels) do alike on their own kind of document: binding, saving and renaming the
// panel file, copying zone names into the status document, creating the zone, event and
// remote-module objects, and the bridges of the groups whose elements both documents place
// alike. Each family gives the key tables of those groups; the groups that differ (dialers,
// accounts, the Brell panel's second dialer and restore event) stay with the family.

#include <QStringList>
#include <functional>
#include <vector>

#include "model/panels/base/panelbase.h"
#include "model/panels/base/panelbridge.h"
#include "model/panels/base/panelservices.h"

class TPropPanel;
class TPropRemoteModule;

// The key tables of the groups both documents place alike.
struct TConvFamilyTables {
  const TBridgeTable& panel;
  const TBridgeTable& nacZone;
  const TBridgeTable& idcZone;
  const TBridgeTable& systemEvent;
  const TBridgeTable& idcEvent;
  const TBridgeTable& remoteModule;
  // What differs between the families' reports and status files.
  ConvReportKind panelReport;
  ConvReportKind diffReport;
  bool panelReportWaits;   // the wait window shows until the report starts
  bool statusReportWaits;
  bool diffReportWaits;
  bool idcNamesInStatus;   // the status file gets the IDC zone names as well as the NAC ones
};

template <class Root>
class TConvFamily : public TPanelBase {
 public:
  using TLoad = Root (*)(const QString& fileName);

  // The name, model and version are those of the PANEL object.
  QString GetPanelName() override;
  void SetPanelName(const QString& Value) override;
  TPanelType Panel_Type() override;
  // The main window's handler of NAC zone changes, given to every NAC zone.
  void SetOnUpdateNAC(const TOnUpdateProperty& handler);

  // ---- Files ----
  // Binds the panel file. A missing file: false with " File does not exist!" as the last
  // error; a file that is no panel document of the family: false with "Cannot parse data".
  // The family decides whether the user is told (TellOpenFailure).
  bool OpenPanel(const QString& aPanelFilePath) override;
  // Stamps LastModified (the local moment as a day count, "." as decimal point in any locale)
  // and saves the document to its own file (SavePanelAs: to FileName, the document keeping
  // its own file); false when no document is bound. Errors of the save raise.
  bool SavePanel() override;
  bool SavePanelAs(const QString& FileName) override;
  // Saves the panel, moves its file and its history file to the new name, binds the moved file
  // and writes the new name into it, the PANEL object's update handler held back meanwhile.
  // A name that has a panel file already: "Panel name must be unique" through the error event,
  // false, nothing saved or moved. A move that fails: false, the document still bound to the
  // old file.
  bool RenamePanel(const QString& OldPanelName, const QString& NewPanelName) override;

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

  virtual bool SetIDCZone(int ZoneNum, const QString& PropName, const QString& PropValue);
  virtual bool SetIDCEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual bool SetSystemEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual bool SetRemoteModule(TPropBase* Sender, const QString& PropName,
                               const QString& PropValue);
  virtual QString GetIDCZone(int ZoneNum, const QString& PropName);
  virtual QString GetIDCEvent(int EventID, const QString& PropName);
  virtual QString GetSystemEvent(int EventID, const QString& PropName);
  virtual QString GetRemoteModule(TPropBase* Sender, const QString& PropName);

  TPropRemoteModule* PropRemoteModule() const { return fPropRemoteModule; }
  virtual void CreatePropRemoteModule();

 protected:
  TConvFamily(QObject* owner, TLoad load, const TConvFamilyTables& tables, bool tellOpenFailure);

  // The bound document; raises when none is bound (the objects' values live only there).
  const Root& Document() const;
  // The PANEL object.
  virtual TPropPanel* PanelObject() const = 0;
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

  // Creates zones 1 to `count` of the Zone class into `list`, each named `prefix` + its
  // number and relayed by its number to the bridge pair of this panel; `restrict` adapts
  // zone n.
  template <class Zone, class Item, class List, class OnGet, class OnSet, class Panel>
  void CreateZones(List& list, int count, const char* prefix, OnGet Item::*onGet,
                   OnSet Item::*onSet, QString (Panel::*get)(int, const QString&),
                   bool (Panel::*set)(int, const QString&, const QString&),
                   const std::function<void(Zone&, int)>& restrict) {
    list.clear();
    for (int n = 1; n <= count; ++n) {
      auto* zone = new Zone(this);
      wireNumbered<Item>(zone, onGet, onSet, static_cast<Panel*>(this), get, set);
      zone->ZoneNum = n;
      zone->setObjectName(QLatin1String(prefix) + QString::number(n));
      if (restrict) restrict(*zone, n);
      list.push_back(zone);
    }
  }

  // Creates one event object per name, numbered from 1, each relayed by its number to the
  // bridge pair and named `prefix` + its name; then sets its Event to the name, which the
  // write bridge stores in the document.
  template <class Event, class Item, class OnGet, class OnSet, class Panel>
  void CreateEvents(std::vector<Event*>& list, const QStringList& names, const QString& prefix,
                    OnGet Item::*onGet, OnSet Item::*onSet,
                    QString (Panel::*get)(int, const QString&),
                    bool (Panel::*set)(int, const QString&, const QString&)) {
    list.clear();
    for (int n = 1; n <= names.size(); ++n) {
      auto* event = new Event(this);
      wireNumbered<Item>(event, onGet, onSet, static_cast<Panel*>(this), get, set);
      event->EventID = n;
      event->setObjectName(prefix + names[n - 1]);
      event->setEvent(names[n - 1]);
      list.push_back(event);
    }
  }

  Root fXMLDocument;
  TPropRemoteModule* fPropRemoteModule = nullptr;

 private:
  TLoad load_;
  const TConvFamilyTables& tables_;
  bool tellOpenFailure_;
};

// The item of a document collection that numbered object `number` (from 1) works on.
template <class Items>
auto NumberedItem(const Items& items, int number) {
  return items.Get(BridgeItem(number));
}
