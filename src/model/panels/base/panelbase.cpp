/*
 * Supplies the shared behaviour of a fire panel model: it creates the property objects an
 * inspector edits, routes their reads and writes back to the panel, and gives neutral answers
 * where a panel kind has nothing of its own. Initialize builds the objects as QObject children of
 * the panel, so the panel owns them and the lists and fields hold plain pointers. Each object is
 * wired to a Get/Set pair of the panel. The same parent-child tree is walked later by PropObjects
 * when PutBackStoredValues checks an opened document. Status documents, history reports and a few
 * text conversions complete the set.
 */
#include "model/panels/base/panelbase.h"

#include <QFileInfo>
#include <array>

#include "documents/builtin/smalltemplates.h"
#include "foundation/common/globals.h"
#include "foundation/files/filewriters.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/base/panelservices.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/savedocument.h"
#include "model/properties/storedvalues.h"
#include "model/properties/userhold.h"
#include "model/properties/conv/propzones.h"

TPanelBase::TPanelBase(QObject* owner) : QObject(owner) {}

// The property objects are children of the panel and go with it.
TPanelBase::~TPanelBase() = default;

// Accounts are numbered from 1 and stored from 0, so account 1 is element 0. The NAC zones below
// follow the same rule.
TPropAccount* TPanelBase::GetPropAccount(int AccountNum) const {
  return itemAt(fPropAccounts, AccountNum - 1);
}

TPropBase* TPanelBase::GetPropNACZone(int ZoneNum) const {
  return itemAt(fPropNACZones, ZoneNum - 1);
}

void TPanelBase::ShowError(const QString& ErrStr) {
  if (OnShowError) OnShowError(this, ErrStr);
}

// Handed to the history report as its start callback. Without a shell there is no form to close
// and the call does nothing.
void TPanelBase::CloseWaitingForm(QObject*) {
  if (PanelShell* shell = panelShell()) shell->CloseWaitingForm();
}

// Counts the zone objects that exist, so it is 0 until CreatePropNACZones has run.
int TPanelBase::GetNumNACZones() { return static_cast<int>(fPropNACZones.size()); }
int TPanelBase::GetNumIDCZones() { return 0; }
QString TPanelBase::GetPanelName() { return {}; }
void TPanelBase::SetPanelName(const QString&) {}

// Making the panel the parent gives it ownership. The object name matters beyond lookup: ItemName
// turns it into the words of a message, here "Panel Contact".
void TPanelBase::CreatePropPanelContact() {
  fPropPanelContact = new TPropPanelContact(this);
  wireRelay(fPropPanelContact, this, &TPanelBase::GetPanelContact, &TPanelBase::SetPanelContact);
  fPropPanelContact->setObjectName(QStringLiteral("Panel_Contact"));
}

void TPanelBase::CreatePropAccounts() { CreateAccounts<TPropAccount>(); }

void TPanelBase::CreatePropDialerConfig() {
  fPropDialerConfig = new TPropDialerConfig(this);
  wireRelay(fPropDialerConfig, this, &TPanelBase::GetDialerConfig, &TPanelBase::SetDialerConfig);
  fPropDialerConfig->setObjectName(QStringLiteral("Dialer_Advanced_Configuration"));
}

void TPanelBase::CreatePropDialer() {
  fPropDialer = new TPropDialer(this);
  wireRelay(fPropDialer, this, &TPanelBase::GetDialer, &TPanelBase::SetDialer);
  fPropDialer->Hidden(QStringLiteral("Addr_Transmission_Test_Frequency"));
  fPropDialer->Hidden(QStringLiteral("Addr_AC_Fail_Delay"));
  fPropDialer->setObjectName(QStringLiteral("Dialer_Basic_Configuration"));
}

void TPanelBase::CreatePropNACZones() {
  fPropNACZones.clear();
  for (int n = 1; n <= 2; ++n) {
    auto* zone = new TPropNACZone(this);
    wireNumbered(zone, &TPropNACZone::OnGetNACZone, &TPropNACZone::OnSetNACZone, this,
                 &TPanelBase::GetNACZone, &TPanelBase::SetNACZone);
    // The number the zone is known by in GetNACZone and SetNACZone. Zones must be appended in this
    // order, because GetPropNACZone(n) takes element n - 1.
    zone->ZoneNum = n;
    zone->setObjectName(QStringLiteral("NAC_Zone_%1").arg(n));
    fPropNACZones.push_back(zone);
  }
}

void TPanelBase::CreatePropBanner() {
  fPropBanner = new TPropBanner(this);
  wireNumbered(fPropBanner, &TPropBanner::OnGetLCD, &TPropBanner::OnSetLCD, this,
               &TPanelBase::GetLCD, &TPanelBase::SetLCD);
  fPropBanner->setObjectName(QStringLiteral("Banner"));
}

// An existing status file is kept and loaded as it is; the empty template is written only where
// none exists. The load must come before the status model is told, since the model receives the
// loaded document.
bool TPanelBase::NewStatus(const QString& aFileName) {
  WriteFileIfMissing(aFileName, NewPanelStatusDocument());
  fXMLStatus = convstatusdoc::LoadStatus(aFileName);
  if (PanelStatusModel* status = panelStatusModel()) status->SetXMLStatus(fXMLStatus);
  return true;
}

// Returns false when no status document is loaded. A file that has since disappeared from disk
// counts as success and is not created again; otherwise the result is that of the save.
bool TPanelBase::SaveStatus() {
  if (fXMLStatus.isNull()) return false;
  const QString fileName = fXMLStatus.OwnerDocument().fileName();
  if (!QFileInfo::exists(fileName)) return true;
  return SaveBoundDocument(fXMLStatus, fileName);
}

// The order of these calls is the order of the panel's child list, which PropObjects walks, so it
// also decides the order of the lines PutBackStoredValues reports.
void TPanelBase::Initialize() {
  CreatePropPanelContact();
  CreatePropAccounts();
  CreatePropDialerConfig();
  CreatePropDialer();
  CreatePropNACZones();
  CreatePropBanner();
}

// The base panel stores no settings: every write below answers false and every read answers an
// empty text.
bool TPanelBase::SetPanel(TPropBase*, const QString&, const QString&) { return false; }
bool TPanelBase::SetPanelContact(TPropBase*, const QString&, const QString&) { return false; }
bool TPanelBase::SetDialerConfig(TPropBase*, const QString&, const QString&) { return false; }
bool TPanelBase::SetDialer(TPropBase*, const QString&, const QString&) { return false; }
bool TPanelBase::SetConvKorrDialer(TPropBase*, const QString&, const QString&) { return false; }
bool TPanelBase::SetAccount(int, const QString&, const QString&) { return false; }
bool TPanelBase::SetConvKorrDialerAccount(int, const QString&, const QString&) { return false; }
bool TPanelBase::SetNACZone(int, const QString&, const QString&) { return false; }
bool TPanelBase::SetLCD(int, const QString&, const QString&) { return false; }
QString TPanelBase::GetPanel(TPropBase*, const QString&) { return {}; }
QString TPanelBase::GetPanelContact(TPropBase*, const QString&) { return {}; }
QString TPanelBase::GetDialerConfig(TPropBase*, const QString&) { return {}; }
QString TPanelBase::GetDialer(TPropBase*, const QString&) { return {}; }
QString TPanelBase::GetConvKorrDialer(TPropBase*, const QString&) { return {}; }
QString TPanelBase::GetAccount(int, const QString&) { return {}; }
QString TPanelBase::GetConvKorrDialerAccount(int, const QString&) { return {}; }
QString TPanelBase::GetNACZone(int, const QString&) { return {}; }
QString TPanelBase::GetLCD(int, const QString&) { return {}; }

void TPanelBase::ShowHistoryReport(const QString& FileName) {
  if (!QFileInfo::exists(FileName)) return;
  PanelShell* shell = panelShell();
  if (shell) shell->ShowWaitingForm();
  // The destructor runs on each way out of the method, including the return without a launcher and
  // an exception, so the shell does not go on holding a waiting form for a finished call.
  struct Forget {
    PanelShell* shell;
    ~Forget() {
      if (shell) shell->ForgetWaitingForm();
    }
  } forget{shell};
  PanelReportLauncher* reports = panelReportLauncher();
  if (!reports) return;
  // The callback holds the bare panel pointer, so the panel must still exist whenever the report
  // calls it.
  reports->ShowConvHistoryReport({.projectName = CurrentProjectName,
                                  .historyFileName = FileName,
                                  .panelVersion = HistoryPanelVersion(),
                                  .onStartReport = [this] { CloseWaitingForm(); }});
}

void TPanelBase::ShowPanelReport(const QString&) {}
void TPanelBase::ShowRELReport(const QString&) {}
void TPanelBase::ShowStatusReport(const QString&) {}
void TPanelBase::ShowPanelDiffReport(const QString&) {}
TPanelType TPanelBase::Panel_Type() { return TPanelType::Brell302; }

QByteArray TPanelBase::DocumentBytes() { return {}; }

// Counterpart of DocumentBytes, which hands out no bytes here. The reason for the refusal is left
// in fError.
bool TPanelBase::RestoreDocument(const QByteArray&) {
  fError = QStringLiteral("The panel document cannot be put back");
  return false;
}

// The single objects are tested for null because the call may come before they are created, or on
// a panel that does without some of them.
void TPanelBase::EnableUpdate(bool aEnable) {
  for (TPropAccount* account : fPropAccounts) account->EnableUpdate = aEnable;
  if (fPropDialer) fPropDialer->EnableUpdate = aEnable;
  if (fPropDialerConfig) fPropDialerConfig->EnableUpdate = aEnable;
  if (fPropBanner) fPropBanner->EnableUpdate = aEnable;
  // The zone count bounds the loop because the result of GetPropNACZone is used without a null
  // test; with no zones the body never runs.
  for (int n = 1; n <= 2 && n <= GetNumNACZones(); ++n)
    GetPropNACZone(n)->EnableUpdate = aEnable;
  if (fPropPanelContact) fPropPanelContact->EnableUpdate = aEnable;
}

void TPanelBase::ShowWalkTestReport(const QString&) {}
void TPanelBase::ShowDeviceStatusReport(const QString&) {}
void TPanelBase::ShowProjectValidationReport() {}
void TPanelBase::ShowDeviceSensitivityReport(const QString&) {}
void TPanelBase::ShowDialerReport(const QString&) {}

QString TPanelBase::HistoryPanelVersion() { return {}; }

void PanelTypeToStr(TPanelType Value, QString& Text) { Text = enumToStr(Value); }
QString PanelTypeToStr(TPanelType Value) { return enumToStr(Value); }
void BooleanToStr(bool Value, QString& Text) { Text = BooleanToStr(Value); }
QString BooleanToStr(bool Value) {
  return Value ? QStringLiteral("True") : QStringLiteral("False");
}

// INVALID_MODEL is only the fallback for the lookup. Text that matches no model throws with that
// text in the message, so callers need not test for the fallback.
TDeviceModel StrToDeviceModel(const QString& Text) {
  bool known = false;
  const TDeviceModel model = strToEnum(Text, TDeviceModel::INVALID_MODEL, &known);
  if (!known) throw QuenbyError(QStringLiteral("Invalid property element: %1").arg(Text));
  return model;
}

// Index counts from 1: 1 gives "Loop %d Initializing" and 11 gives "Firmware Download Progress".
// The "%d" is returned unfilled, so the loop number is left to the caller, and one translation
// serves all loops.
QString ExtendedEventTexts(int Index) {
  // The array size is the shared count. A text added without raising the count does not compile,
  // but a count raised without a text leaves a null entry at the end.
  static constexpr std::array<const char*, kExtendedEventTextCount> kTexts = {
      "Loop %d Initializing",
      "Loop %d Fault",
      "Loop %d Map Fault",
      "Loop %d Interface Card Fault",
      "Loop %d Unconfigured Alarm",
      "Loop %d Unconfigured Trouble",
      "Loop %d Map Mismatch",
      "Loop %d Device Limit Exceeded",
      "Loop %d Address Zero",
      "Loop %d Map In Progress",
      "Firmware Download Progress",
      "Firmware Download Aborted",
      "Firmware Download Failed",
      "Firmware Download Completed",
  };
  // Must precede the cast below, where an Index of 0 would become a huge unsigned position.
  if (Index < 1 || Index > kExtendedEventTextCount)
    throw QuenbyError(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return TranslateString(QString::fromLatin1(kTexts[static_cast<size_t>(Index - 1)]));
}

// Checks every property object and sorts the faults by whether a replacement value was found.
// Faults that were put right are returned as lines to show; if even one could not be, the method
// throws instead, with only those lines in the message.
QStringList TPanelBase::PutBackStoredValues(const QString& fileName) {
  // Putting back what no setting can take is the opening's own doing, whoever is logged on.
  const TUserHold::OpeningPanel opening;
  const QString file = QFileInfo(fileName).fileName();
  QStringList said;
  QStringList stuck;
  TStoredValueCheck check(*this);
  for (TPropBase* object : PropObjects()) {
    for (const TStoredValueFault& fault : check.PutBack(*object)) {
      // An empty putBack marks a fault without a replacement. The loop carries on after one, so
      // the error names all of them at once.
      const QString line = QStringLiteral("%1: %2: %3")
                               .arg(file, ItemName(*object), StoredValueFaultText(*object, fault));
      (fault.putBack.isEmpty() ? stuck : said) << line;
    }
  }
  if (!stuck.isEmpty()) throw QuenbyError(stuck.join(u'\n'));
  return said;
}

bool TPanelBase::StoredValueShared(TPropBase&, const QString&) { return false; }

namespace {

// Every object below `parent`, each before its own, in the order of their parents' lists.
void collectObjects(const QObject& parent, std::vector<TPropBase*>& objects) {
  for (QObject* child : parent.children()) {
    // The cast is unchecked, so every QObject below a panel must be a TPropBase. Parenting a timer
    // or other helper object to the panel or its property objects would break this walk.
    objects.push_back(static_cast<TPropBase*>(child));
    if (!child->children().isEmpty()) collectObjects(*child, objects);
  }
}

}  // namespace

std::vector<TPropBase*> TPanelBase::PropObjects() const {
  // What findChildren<TPropBase*>() finds (every object below the panel, since the property
  // objects carry no type information of their own), without asking each its type.
  std::vector<TPropBase*> objects;
  // Twice the direct children is only a starting size; the list still grows if the nested objects
  // outnumber them.
  objects.reserve(static_cast<size_t>(children().size()) * 2);
  collectObjects(*this, objects);
  return objects;
}

// Works on a copy of the name, so "NAC_Zone_1" reads "NAC Zone 1" while the object keeps its own.
// Nameless objects climb through their parents; the climb ends at the panel, which is no
// TPropBase, and yields the translated word "panel".
QString TPanelBase::ItemName(TPropBase& object) {
  QString name = object.objectName();
  if (!name.isEmpty()) return name.replace(u'_', u' ');
  // An object without a name of its own is a part of the item that holds it.
  if (auto* holder = dynamic_cast<TPropBase*>(object.parent())) return ItemName(*holder);
  return TranslateString(QStringLiteral("panel"));
}
