/*
 * Runs a conventional panel for both the Brell and the Korr family: it loads, saves and renames
 * the document, makes the property objects that edit it and opens its reports. A value travels
 * from a property object to a Get or Set method here, which picks the document element and one of
 * the family's key tables; the table converts the text and reads or writes the attribute. What
 * differs between the families comes in through the loader, the tables and the Kinds argument.
 * Initialize must have made fPropPanel before the name or type is asked for, and a document must
 * be open before a bridge is used.
 */
#include "model/panels/conventional/convfamily.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <algorithm>
#include <utility>

#include "documents/builtin/builtinfiles.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/files/folders.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/conventional/convbridgekeys.h"
#include "model/panels/conventional/convcommon.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/conv/propstatus.h"
#include "model/properties/userhold.h"

using namespace convbridge;

// The loader and the tables tell the families apart at run time: `load` turns a file into a
// document root, `tables` gives the keys, the events and the report settings. No document is
// opened here.
template <class Kinds>
TConvFamily<Kinds>::TConvFamily(QObject* owner, TLoad load, const TConvFamilyTables& tables)
    : TPanelBase(owner), load_(load), tables_(tables) {}

// Throws rather than hand out a null root, so the bridges need no test of their own. The reference
// is to the member itself: after a reopen, restore or rename it stands for the new document.
template <class Kinds>
auto TConvFamily<Kinds>::Document() const -> const Root& {
  if (fXMLDocument.isNull()) throw QuenbyError(QStringLiteral("The panel has no open document"));
  return fXMLDocument;
}

// Asks the property object, whose relay leads back to GetPanel and the PanelName attribute, so
// fPropPanel must exist already.
template <class Kinds>
QString TConvFamily<Kinds>::GetPanelName() {
  return fPropPanel->Panel_Name();
}
template <class Kinds>
void TConvFamily<Kinds>::SetPanelName(const QString& Value) {
  // The panel's name follows its file's, whoever is logged on.
  const TUserHold::OpeningPanel opening;
  fPropPanel->setPanel_Name(Value);
}
template <class Kinds>
TPanelType TConvFamily<Kinds>::Panel_Type() {
  return fPropPanel->Model();
}
// Unlike the name and the type, this can be asked before the property object exists and then gives
// an empty string.
template <class Kinds>
QString TConvFamily<Kinds>::HistoryPanelVersion() {
  return fPropPanel ? fPropPanel->Version() : QString();
}

// Reaches the NAC zones that exist at this moment; a zone object created later does not get the
// handler from this call.
template <class Kinds>
void TConvFamily<Kinds>::SetOnUpdateNAC(const TOnUpdateProperty& handler) {
  for (TPropBase* zone : fPropNACZones) zone->OnUpdate = handler;
}

// ---- Files ----

template <class Kinds>
bool TConvFamily<Kinds>::OpenPanel(const QString& aPanelFilePath) {
  // `told` is what the user sees, `error` the untranslated text kept in fError. A family whose
  // tables set tellOpenFailure to false shows no prompt but still leaves fError for the caller.
  const auto fail = [this](const QString& told, const char* error) {
    if (tables_.tellOpenFailure) prompt().error(told);
    fError = TranslateString(QLatin1String(error));
    return false;
  };
  if (!QFileInfo::exists(aPanelFilePath))
    return fail(TranslateString(QStringLiteral(" File does not exist!")), " File does not exist!");
  try {
    // Loaded into a local first: when the loader raises a QuenbyError, the panel keeps the
    // document it had. Other exceptions pass through to the caller.
    Root opened = load_(aPanelFilePath);
    opened.OwnerDocument().setFileName(aPanelFilePath);
    fXMLDocument = opened;
  } catch (const QuenbyError& failure) {
    // The prompt shows the loader's own reason, while fError gets the general text.
    return fail(failure.text(), "Cannot parse data");
  }
  return true;
}

template <class Kinds>
bool TConvFamily<Kinds>::SavePanel() {
  return SavePanelAs({});
}

// An empty FileName, as SavePanel passes it, means the document's own file, so the hold is asked
// about that name. False means no document is open; true is also the answer when the hold keeps
// the file from being written.
template <class Kinds>
bool TConvFamily<Kinds>::SavePanelAs(const QString& FileName) {
  if (fXMLDocument.isNull()) return false;
  // A user who may not change values has changed nothing to write.
  if (!TUserHold::PanelSaveMayWrite(FileName.isEmpty() ? fXMLDocument.OwnerDocument().fileName()
                                                        : FileName))
    return true;
  // Stamped only once the hold lets the write go ahead, and before saveToFile so that the file
  // carries the new time.
  fXMLDocument.Set_LastModified(convpanel::LastModifiedNow());
  fXMLDocument.Refresh();
  fXMLDocument.OwnerDocument().saveToFile(FileName);
  return true;
}

// The document as it stands in memory, unsaved changes included, in the form RestoreDocument takes
// back. Empty when no document is open.
template <class Kinds>
QByteArray TConvFamily<Kinds>::DocumentBytes() {
  return fXMLDocument.isNull() ? QByteArray() : fXMLDocument.OwnerDocument().toBytes();
}

template <class Kinds>
bool TConvFamily<Kinds>::RestoreDocument(const QByteArray& bytes) {
  // Restoring replaces an open document and takes over its file name, so without one there is
  // nothing to restore into.
  if (fXMLDocument.isNull()) {
    fError = TranslateString(QStringLiteral("Cannot parse data"));
    return false;
  }
  const QString ownFile = fXMLDocument.OwnerDocument().fileName();
  // The family's loader reads a file: the kept bytes go through a temporary one, and the
  // document stays bound to the panel's own file, which is not touched.
  QTemporaryFile copy;
  // A short write counts as a failure. The flush matters because the loader opens the file by name
  // and would not see bytes still held in this object's buffer.
  if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
    fError = copy.errorString();
    return false;
  }
  try {
    // As in OpenPanel, the member is replaced only after the load has succeeded, so a failure
    // leaves the current document in use.
    Root restored = load_(copy.fileName());
    // Without this the document would stay bound to the temporary file, which is deleted when
    // `copy` goes out of scope.
    restored.OwnerDocument().setFileName(ownFile);
    fXMLDocument = restored;
  } catch (const QuenbyError& failure) {
    fError = failure.text();
    return false;
  }
  return true;
}

namespace {

// The keys of the conventional tables whose attribute another key of the same table serves.
const QStringList& sharedAttributeKeys(const TConvFamilyTables& tables) {
  // Built on the first call and kept. Both families' tables go in, so the list is the same
  // whichever panel asks first. In the Korr dialer table, for example, Transmission_Test_Frequency
  // and Addr_Transmission_Test_Frequency both stand for SelfCheckDelay, so both names are listed.
  static const QStringList keys = [&tables] {
    QStringList out;
    const auto collect = [&out](std::span<const TBridgeKey> table) {
      // Entries are told apart by address and their attributes compared as text; the break adds a
      // key once per table however many others share its attribute. A name may still come in again
      // from another table, which does not matter to a caller that only asks whether it is there.
      for (const TBridgeKey& key : table)
        for (const TBridgeKey& other : table)
          if (&key != &other && qstrcmp(key.attribute, other.attribute) == 0) {
            out << QLatin1String(key.key);
            break;
          }
    };
    collect(kBrellDialerKeys);
    collect(kKorrDialerKeys);
    collect(kAttachedKorrDialerKeys);
    for (const TConvFamilyTables* family : {&BrellFamilyTables(), &KorrFamilyTables()})
      for (const TBridgeTable* table : {&family->panel, &family->lineTiming, &family->dialer,
                                        &family->account, &family->nacZone, &family->idcZone,
                                        &family->systemEvent, &family->idcEvent})
        collect(table->Keys());
    (void)tables;
    return out;
  }();
  return keys;
}

// Puts item n - 1 of a zone list at Number n for n = 1 to `count`: a missing number gets a new
// element holding its number alone (its settings are then a new zone's), a number given again
// loses its later element. Elements of other numbers follow, in their order. One line for each
// zone missing or doubled, with `what` and the number.
QStringList placeByNumber(const XmlElement& list, const char* tag, int count, const QString& what,
                          const pugi::xml_node& newPanel) {
  QStringList said;
  if (list.isNull()) return said;
  std::vector<pugi::xml_node> items;
  for (pugi::xml_node item : list.readNode().children(tag)) items.push_back(item);
  // Reads base ten, so "05" gives 5. A missing, empty or non-numeric Number gives 0, which lies
  // outside 1 to `count` and puts the element among the others.
  const auto numberOf = [](pugi::xml_node item) {
    bool ok = false;
    const int n = QString::fromUtf8(item.attribute("Number").value()).trimmed().toInt(&ok);
    return ok ? n : 0;
  };
  // The usual file is left untouched: the first `count` elements already carry 1 to `count` in
  // order. Elements after those are not looked at here.
  bool inPlace = static_cast<int>(items.size()) >= count;
  for (int n = 1; inPlace && n <= count; ++n) inPlace = numberOf(items[size_t(n - 1)]) == n;
  if (inPlace) return said;

  // With a count of 3 and elements numbered 1, 3, 3, 7, the first 3 is placed, the second is
  // doubled, 7 goes to the others and slot 2 stays empty. The list ends as 1, 2, 3, 7.
  std::vector<pugi::xml_node> placed(static_cast<size_t>(count));
  std::vector<pugi::xml_node> doubled, others;
  for (pugi::xml_node item : items) {
    const int n = numberOf(item);
    if (n < 1 || n > count)
      others.push_back(item);
    else if (placed[size_t(n - 1)])
      doubled.push_back(item);
    else
      placed[size_t(n - 1)] = item;
  }
  pugi::xml_node parent = list.node();
  for (pugi::xml_node item : doubled) {
    // The line is composed before the removal because the number is read from the element itself.
    said << TranslateString(QStringLiteral("%1 %2 is in the file twice; the second was left out"))
                .arg(what)
                .arg(numberOf(item));
    parent.remove_child(item);
  }
  // Each step puts its element at the end of the list, so going through the numbers upwards leaves
  // them in order, with new elements created in their right place.
  for (int n = 1; n <= count; ++n) {
    pugi::xml_node& item = placed[size_t(n - 1)];
    if (item) {
      parent.append_move(item);
      continue;
    }
    said << TranslateString(QStringLiteral("%1 %2 is missing from the file; it takes a new "
                                           "zone's settings"))
                .arg(what)
                .arg(n);
    item = parent.append_child(tag);
    // The zone of a new panel's file of the model, else its number alone (two digits, as a new
    // panel's file writes it).
    pugi::xml_node fresh;
    for (pugi::xml_node candidate : newPanel.children(tag))
      if (numberOf(candidate) == n) fresh = candidate;
    // Copies the attributes alone, Number among them; child elements of the new panel's zone are
    // not taken over.
    if (fresh) {
      for (pugi::xml_attribute attribute : fresh.attributes())
        item.append_attribute(attribute.name()).set_value(attribute.value());
    } else {
      item.append_attribute("Number").set_value(
          QString::number(n).rightJustified(2, u'0').toLatin1().constData());
    }
  }
  // Moved last, so that they stand behind position `count` - 1 and cannot shift a numbered zone.
  for (pugi::xml_node item : others) parent.append_move(item);
  // Elements have moved, so the positions the document found earlier no longer hold and must be
  // looked up again.
  list.Refresh();
  return said;
}

}  // namespace

// The zone lists are put in order before the base checks the values, because property object n
// works on the element at position n - 1. In a file that lacks zone 2, object 2 would otherwise
// check and correct the settings of zone 3.
template <class Kinds>
QStringList TConvFamily<Kinds>::PutBackStoredValues(const QString& fileName) {
  QStringList said;
  const QString file = QFileInfo(fileName).fileName();
  if (!fXMLDocument.isNull()) {
    pugi::xml_document newPanel;
    // A new panel of the same model and name, built in memory only, supplies the settings for
    // missing zones. If it has no such zone, placeByNumber falls back to the bare number.
    newPanel.load_string(NewPanelDocumentText(Panel_Type(), GetPanelName()).toUtf8().constData());
    const pugi::xml_node root = newPanel.document_element();
    const QStringList zones =
        placeByNumber(Document().Get_IDCZones(), "IDCZone", GetNumIDCZones(),
                      TranslateString(QStringLiteral("IDC zone")), root.child("IDCZones")) +
        placeByNumber(Document().Get_NACZones(), "NACZone", GetNumNACZones(),
                      TranslateString(QStringLiteral("NAC zone")), root.child("NACZones"));
    // The bare file name goes in front, so a line still tells its source when the reports of
    // several files are listed together.
    for (const QString& line : zones) said << file + QStringLiteral(": ") + line;
  }
  return said + TPanelBase::PutBackStoredValues(fileName);
}

template <class Kinds>
bool TConvFamily<Kinds>::StoredValueShared(TPropBase& object, const QString& propName) {
  // The model is the project's, which opened the file as that model's panel: no setting of
  // the file to put back.
  if (&object == fPropPanel && propName == QLatin1String("Model")) return true;
  // Both conditions must hold. A stored "24" in SelfCheckDelay reads "24" under
  // Addr_Transmission_Test_Frequency but "tf24" under Transmission_Test_Frequency, so a hidden key
  // may not fit a text written through its visible partner. The hidden list is matched without
  // regard to case, the shared keys exactly.
  return object.HiddenList().contains(propName, Qt::CaseInsensitive) &&
         sharedAttributeKeys(tables_).contains(propName);
}

template <class Kinds>
bool TConvFamily<Kinds>::RenamePanel(const QString& OldPanelName, const QString& NewPanelName) {
  const TVexoFiles& files = VexoFiles();
  // Tested before anything is saved or moved, so a refused name leaves the panel as it was.
  if (QFileInfo::exists(files.PanelFileName(NewPanelName))) {
    ShowError(TranslateString(QStringLiteral("Panel name must be unique")));
    return false;
  }
  // The moved file is bound again: what was not saved yet would be lost with the old document.
  SavePanel();
  // When the move fails, the document is still bound to the old file and the update handler is
  // still in place.
  if (!files.RenamePanelFile(OldPanelName, NewPanelName)) return false;
  TPropPanel* panelObject = fPropPanel;
  // Taken off so that setting the name below does not call the handler in the middle of the
  // rename; it goes back at the end.
  const TOnUpdateProperty onUpdate = std::exchange(panelObject->OnUpdate, nullptr);
  const QString newFile = files.PanelFileName(NewPanelName);
  fXMLDocument = load_(newFile);
  fXMLDocument.OwnerDocument().setFileName(newFile);
  fXMLDocument.Refresh();
  // Must follow the load: a name set earlier would go into the old document, which has just been
  // replaced.
  SetPanelName(NewPanelName);
  // Its companions (history, status) go with it, as an addressable panel's do: one left under
  // the old name would block that name and go into every export.
  if (ProjectFolderSource* project = files.PropProject())
    RenamePanelFiles(project->Folder(), OldPanelName, NewPanelName);
  // Only a status document bound to the old name's status file is bound to the new one; a status
  // from another file keeps its own.
  if (!fXMLStatus.isNull() &&
      fXMLStatus.OwnerDocument().fileName() == files.StatusFileName(OldPanelName))
    fXMLStatus.OwnerDocument().setFileName(files.StatusFileName(NewPanelName));
  panelObject->OnUpdate = onUpdate;
  return true;
}

template <class Kinds>
bool TConvFamily<Kinds>::NewStatus(const QString& aFileName) {
  const bool result = TPanelBase::NewStatus(aFileName);
  // Comes second, so the names go into the status document that fXMLStatus holds after the base's
  // call.
  CopyZoneNamesToStatus(tables_.idcNamesInStatus);
  return result;
}

template <class Kinds>
void TConvFamily<Kinds>::ShowPanelReport(const QString& FileName) {
  ConvReportRequest request;
  request.kind = tables_.panelReport;
  request.fileName = FileName;
  PreviewReport(request, tables_.panelReportWaits);
}

template <class Kinds>
void TConvFamily<Kinds>::ShowStatusReport(const QString& FileName) {
  ConvReportRequest request;
  request.kind = ConvReportKind::PanelStatus;
  request.fileName = FileName;
  // The status report is laid out for the panel's zones, so the counts come from the panel rather
  // than from the status file.
  request.numNAC = GetNumNACZones();
  request.numIDC = GetNumIDCZones();
  PreviewReport(request, tables_.statusReportWaits);
}

template <class Kinds>
void TConvFamily<Kinds>::ShowPanelDiffReport(const QString& PanelName) {
  ConvReportRequest request;
  request.kind = tables_.diffReport;
  request.fileName = PanelName;
  request.preparedFileName = VexoFiles().QuickReportPanelFileName(PanelName);
  PreviewReport(request, tables_.diffReportWaits);
}

template <class Kinds>
void TConvFamily<Kinds>::PreviewReport(ConvReportRequest request, bool waitWindow) {
  // `shell` stays null both when the family wants no wait window and when no shell is installed,
  // so the one test below covers both cases.
  PanelShell* shell = waitWindow ? panelShell() : nullptr;
  if (shell) shell->ShowWaitingForm();
  // Runs on each way out, the early return without a launcher and an exception from the report
  // included, so the shell does not keep a wait window that is over.
  const auto forget = qScopeGuard([shell] {
    if (shell) shell->ForgetWaitingForm();
  });
  PanelReportLauncher* reports = panelReportLauncher();
  if (!reports) return;
  request.projectName = CurrentProjectName;
  // The wait window closes as soon as rendering starts, not when the preview ends. Capturing
  // `this` relies on the panel outliving the preview, and ShowConvReport returns only when that is
  // closed.
  request.onStartReport = [this] { CloseWaitingForm(); };
  reports->ShowConvReport(request);
}

// Zones are matched by position, not by number, and the shorter list sets the limit: with 10 zones
// and 5 status elements, positions 0 to 4 are copied. NAC names are always copied, IDC names only
// on request.
template <class Kinds>
void TConvFamily<Kinds>::CopyZoneNamesToStatus(bool idcNames) {
  if (idcNames) {
    const auto idcs = Document().Get_IDCZones();
    const auto statusIDCs = fXMLStatus.Get_StatusIDCs();
    for (int i = 0; i < std::min(idcs.Count(), statusIDCs.Count()); ++i)
      statusIDCs.Get_StatusIDC(i).Set_IDCName(idcs.Get_IDCZone(i).Get_IDCName());
  }
  const auto nacs = Document().Get_NACZones();
  const auto statusNACs = fXMLStatus.Get_StatusNACs();
  for (int i = 0; i < std::min(nacs.Count(), statusNACs.Count()); ++i)
    statusNACs.Get_StatusNAC(i).Set_NACName(nacs.Get_NACZone(i).Get_NACName());
  fXMLStatus.Resync();
}

// ---- Creation ----

template <class Kinds>
void TConvFamily<Kinds>::Initialize() {
  // Lives to the end of the method, so all the creation steps run under it. The panel object is
  // made right after the base's part because the panel's type and name are read through it.
  const TUserHold::OpeningPanel opening;
  TPanelBase::Initialize();
  CreatePropPanel();
  CreatePropIDCZones();
  CreatePropSystemEvents();
  CreatePropIDCEvents();
  CreatePropNACEvents();
  CreateFamilyObjects();
  CreatePropRemoteModule();
}

template <class Kinds>
void TConvFamily<Kinds>::EnableUpdate(bool aEnable) {
  TPanelBase::EnableUpdate(aEnable);
  EnableAll(fPropIDCEvents, aEnable);
  EnableAll(fPropNACEvents, aEnable);
  // A single pointer, null until CreatePropRemoteModule has run, hence the test.
  if (fPropRemoteModule) fPropRemoteModule->EnableUpdate = aEnable;
  EnableAll(fPropSystemEvents, aEnable);
  EnableAll(fPropIDCZones, aEnable);
  EnableAll(fPropNACZones, aEnable);
}

template <class Kinds>
void TConvFamily<Kinds>::CreatePropPanel() {
  fPropPanel = new Panel(this);
  // From here on, reads and writes of the panel object end in GetPanel and SetPanel, and so in the
  // document.
  wireRelay<TPanelBase>(fPropPanel, this, &TPanelBase::GetPanel, &TPanelBase::SetPanel);
  fPropPanel->setObjectName(QStringLiteral("PANEL"));
}

// Makes no zones: how many there are and what may be edited depends on the model, so the model
// classes override this.
template <class Kinds>
void TConvFamily<Kinds>::CreatePropIDCZones() {
  fPropIDCZones.clear();
}

// The family's tables say which system events exist. The member pointers tie each event object to
// GetSystemEvent and SetSystemEvent, which take the event's number to find its element.
template <class Kinds>
void TConvFamily<Kinds>::CreatePropSystemEvents() {
  CreateEvents(fPropSystemEvents, tables_.events.system, QStringLiteral("Event_System_"),
               &SystemEvent::OnGetSystemEvent, &SystemEvent::OnSetSystemEvent,
               &TConvFamily::GetSystemEvent, &TConvFamily::SetSystemEvent);
}

template <class Kinds>
void TConvFamily<Kinds>::CreatePropIDCEvents() {
  CreateEvents(fPropIDCEvents, tables_.events.idc, QStringLiteral("Event_IDC_"),
               &IDCEvent::OnGetIDCEvent, &IDCEvent::OnSetIDCEvent, &TConvFamily::GetIDCEvent,
               &TConvFamily::SetIDCEvent);
}

template <class Kinds>
void TConvFamily<Kinds>::CreatePropNACEvents() {
  CreateEvents(fPropNACEvents, tables_.events.nac, QStringLiteral("Event_NAC_"),
               &NACEvent::OnGetNACEvent, &NACEvent::OnSetNACEvent, &TConvFamily::GetNACEvent,
               &TConvFamily::SetNACEvent);
}

template <class Kinds>
void TConvFamily<Kinds>::CreatePropRemoteModule() {
  fPropRemoteModule = new TPropRemoteModule(this);
  // Both relays capture this panel, so the module object must not be used after the panel is gone.
  fPropRemoteModule->OnGetRemoteModule = [this](TPropBase* sender, const QString& name) {
    return GetRemoteModule(sender, name);
  };
  fPropRemoteModule->OnSetRemoteModule = [this](TPropBase* sender, const QString& name,
                                                const QString& value) {
    return SetRemoteModule(sender, name, value);
  };
  fPropRemoteModule->setObjectName(QStringLiteral("Remote_Module"));
}

// ---- Bridges ----

template <class Kinds>
bool TConvFamily<Kinds>::SetPanel(TPropBase*, const QString& PropName, const QString& PropValue) {
  // Conversions happen inside the table: "ssX" written to Reset_Inhibit is stored as "X" and
  // GetPanel gives "ssX" again, while Passcode is enciphered on the way in and deciphered on the
  // way out.
  return tables_.panel.Write(Document(), PropName, PropValue);
}
template <class Kinds>
QString TConvFamily<Kinds>::GetPanel(TPropBase*, const QString& PropName) {
  return tables_.panel.ReadText(Document(), PropName);
}

template <class Kinds>
bool TConvFamily<Kinds>::SetPanelContact(TPropBase*, const QString& PropName,
                                         const QString& PropValue) {
  // The contact table is tried first; "Comment" is not in it, so that key falls through to the
  // separate Comment element.
  return WriteContact(Document(), PropName, PropValue);
}
template <class Kinds>
QString TConvFamily<Kinds>::GetPanelContact(TPropBase*, const QString& PropName) {
  return ReadContact(Document(), PropName);
}

template <class Kinds>
bool TConvFamily<Kinds>::SetLCD(int LCDNum, const QString&, const QString& PropValue) {
  return WriteBannerLine(Document(), LCDNum, PropValue);
}
template <class Kinds>
QString TConvFamily<Kinds>::GetLCD(int LCDNum, const QString&) {
  return ReadBannerLine(Document(), LCDNum);
}

// ZoneNum is a position counted from 1, whatever the element's Number says: zone 1 is the first
// NACZone element. That is why PutBackStoredValues sorts the lists by number.
template <class Kinds>
bool TConvFamily<Kinds>::SetNACZone(int ZoneNum, const QString& PropName,
                                    const QString& PropValue) {
  return WriteNumbered(tables_.nacZone, Document().Get_NACZones().Items(), ZoneNum, PropName,
                       PropValue);
}
template <class Kinds>
QString TConvFamily<Kinds>::GetNACZone(int ZoneNum, const QString& PropName) {
  return ReadNumbered(tables_.nacZone, Document().Get_NACZones().Items(), ZoneNum, PropName);
}

template <class Kinds>
bool TConvFamily<Kinds>::SetIDCZone(int ZoneNum, const QString& PropName,
                                    const QString& PropValue) {
  return WriteNumbered(tables_.idcZone, Document().Get_IDCZones().Items(), ZoneNum, PropName,
                       PropValue);
}
template <class Kinds>
QString TConvFamily<Kinds>::GetIDCZone(int ZoneNum, const QString& PropName) {
  return ReadNumbered(tables_.idcZone, Document().Get_IDCZones().Items(), ZoneNum, PropName);
}

// The event methods differ only in table and collection; EventID, like a zone number, selects by
// place in its collection.
template <class Kinds>
bool TConvFamily<Kinds>::SetSystemEvent(int EventID, const QString& PropName,
                                        const QString& PropValue) {
  return WriteNumbered(tables_.systemEvent, Document().Get_Events().Get_System().Items(), EventID,
                       PropName, PropValue);
}
template <class Kinds>
QString TConvFamily<Kinds>::GetSystemEvent(int EventID, const QString& PropName) {
  return ReadNumbered(tables_.systemEvent, Document().Get_Events().Get_System().Items(), EventID,
                      PropName);
}

template <class Kinds>
bool TConvFamily<Kinds>::SetIDCEvent(int EventID, const QString& PropName,
                                     const QString& PropValue) {
  return WriteNumbered(tables_.idcEvent, Document().Get_Events().Get_IDC().Items(), EventID,
                       PropName, PropValue);
}
template <class Kinds>
QString TConvFamily<Kinds>::GetIDCEvent(int EventID, const QString& PropName) {
  return ReadNumbered(tables_.idcEvent, Document().Get_Events().Get_IDC().Items(), EventID,
                      PropName);
}

template <class Kinds>
bool TConvFamily<Kinds>::SetRemoteModule(TPropBase*, const QString& PropName,
                                         const QString& PropValue) {
  // The module settings are attributes of the Peripherals element, so no number is needed to find
  // them.
  return tables_.remoteModule.Write(Document().Get_Peripherals(), PropName, PropValue);
}
template <class Kinds>
QString TConvFamily<Kinds>::GetRemoteModule(TPropBase*, const QString& PropName) {
  return tables_.remoteModule.ReadText(Document().Get_Peripherals(), PropName);
}

// The dialer, its line timing and its accounts: the document's own Dialer element.
template <class Kinds>
bool TConvFamily<Kinds>::SetDialerConfig(TPropBase*, const QString& PropName,
                                         const QString& PropValue) {
  // Line timing lies one element below the dialer, in AdvancedConfiguration, and therefore has a
  // table apart from the dialer's own.
  return tables_.lineTiming.Write(Document().Get_Dialer().Get_AdvancedConfiguration(), PropName,
                                  PropValue);
}
template <class Kinds>
QString TConvFamily<Kinds>::GetDialerConfig(TPropBase*, const QString& PropName) {
  return tables_.lineTiming.ReadText(Document().Get_Dialer().Get_AdvancedConfiguration(), PropName);
}

// A read of the dialer or an account leaves the document's collections found anew.
template <class Kinds>
bool TConvFamily<Kinds>::SetDialer(TPropBase*, const QString& PropName, const QString& PropValue) {
  return tables_.dialer.Write(Document().Get_Dialer(), PropName, PropValue);
}
template <class Kinds>
QString TConvFamily<Kinds>::GetDialer(TPropBase*, const QString& PropName) {
  const QString text = tables_.dialer.ReadText(Document().Get_Dialer(), PropName);
  Document().Refresh();
  return text;
}

template <class Kinds>
bool TConvFamily<Kinds>::SetAccount(int AccountNum, const QString& PropName,
                                    const QString& PropValue) {
  return WriteNumbered(tables_.account, Document().Get_Dialer().Get_Accounts().Items(), AccountNum,
                       PropName, PropValue);
}
template <class Kinds>
QString TConvFamily<Kinds>::GetAccount(int AccountNum, const QString& PropName) {
  // The text is held in a local because the collections are dropped before it is returned.
  const QString text = ReadNumbered(tables_.account, Document().Get_Dialer().Get_Accounts().Items(),
                                    AccountNum, PropName);
  Document().Refresh();
  return text;
}

// The method bodies are in this source file, so other files can link only to the instantiations
// made here; a further family needs its own line.
template class TConvFamily<TBrellKinds>;
template class TConvFamily<TKorrKinds>;
