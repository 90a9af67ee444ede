#pragma once

// TPanelBase, the document object of one panel file, and the small helpers every panel family
// shares.
//
// Every panel of a project is edited through one object of a family class derived from it.
// The panel owns its bound document and the property objects that edit it; a property object
// holds no value between reads: each read asks the panel's read bridge of its group for the
// stored text, each write goes through the group's write bridge straight into the document
// (panelbridge.h). The document reaches disk only through SavePanel and SavePanelAs.
//
// Order of use: construct, OpenPanel (binds the document), Initialize (creates the property
// objects, some of which fill the document), then reads and writes through the property
// objects, SavePanel as the user saves. NewStatus may follow OpenPanel at any time.
//
// The panel is the QObject parent of every property object it creates; the lists below only
// point at them.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "documents/status/convstatus.h"
#include "foundation/quenbyerror.h"
#include "foundation/types.h"
#include "model/properties/conv/propdialer.h"
#include "model/properties/deviceenums.h"
#include "model/properties/storedvalues.h"

class TPropPanelContact;
class TPropBanner;

class TPanelBase : public QObject, public TStoredValueOwner {
 public:
  using TShowError = std::function<void(TPanelBase* sender, const QString& errStr)>;

  explicit TPanelBase(QObject* owner = nullptr);
  ~TPanelBase() override;

  // ---- Property objects every family shares ----
  TPropPanelContact* PropPanelContact() const { return fPropPanelContact; }
  TPropDialerConfig* PropDialerConfig() const { return fPropDialerConfig; }
  // The conventional dialer; families with a dialer of their own leave it empty.
  TPropDialer* PropDialer() const { return fPropDialer; }
  TPropBanner* GetPropBanner() const { return fPropBanner; }
  TPropBanner* PropBanner() const { return GetPropBanner(); }
  // Account 1 or 2; raises "List index out of bounds (n)" for any other number.
  TPropAccount* GetPropAccount(int AccountNum) const;
  // NAC zone 1 to NumNACZones (a TPropNACZone or the family's own NAC class); raises the list
  // index error outside.
  TPropBase* GetPropNACZone(int ZoneNum) const;
  int NumNACZones() { return GetNumNACZones(); }
  int NumIDCZones() { return GetNumIDCZones(); }
  QString PanelName() { return GetPanelName(); }

  // The status document bound by NewStatus; null until then.
  const convstatusdoc::IXMLStatus& XMLStauts() const { return fXMLStatus; }

  // ---- Errors ----
  QString GetLastError() const { return fError; }
  // Tells OnShowError when it is assigned; otherwise nothing.
  void ShowError(const QString& ErrStr);
  TShowError OnShowError;

  // The handler a report form's start event gets: closes the wait window when one is open.
  void CloseWaitingForm(QObject* Sender = nullptr);

  // ---- Operations every family offers (in the order of the family's table) ----
  virtual int GetNumNACZones();
  virtual int GetNumIDCZones();
  virtual QString GetPanelName();
  virtual void SetPanelName(const QString& Value);
  virtual void CreatePropPanelContact();
  virtual void CreatePropAccounts();
  virtual void CreatePropDialerConfig();
  virtual void CreatePropDialer();
  virtual void CreatePropNACZones();
  virtual void CreatePropBanner();
  virtual bool RenamePanel(const QString& OldPanelName, const QString& NewPanelName) = 0;
  virtual bool OpenPanel(const QString& aPanelFilePath) = 0;
  // Whether a failed OpenPanel has told the user already, so that the opener does not tell it
  // a second time.
  virtual bool OpenFailureTold() const { return false; }
  virtual bool SavePanel() = 0;
  virtual bool SavePanelAs(const QString& FileName) = 0;
  // The bound document as it would be saved, kept before an operation that may change it, and
  // the document put back from such bytes: the panel's own file stays bound and is not
  // written. Empty / false (with the reason as the last error) for a family that offers
  // neither, or when no document is bound.
  virtual QByteArray DocumentBytes();
  virtual bool RestoreDocument(const QByteArray& bytes);
  // The file the bound document was opened from and is saved to; empty when none is bound.
  virtual QString DocumentFileName() const { return {}; }
  // Writes the empty status document when the file is missing (an existing one is kept),
  // binds it and hands it to the application's status model. True; a file that cannot be
  // bound raises.
  virtual bool NewStatus(const QString& aFileName);
  // Saves the bound status document to its file when that file exists; true when there is
  // nothing to save or it was saved, false when saving failed or no status is bound.
  virtual bool SaveStatus();
  // The six creation steps: contact, accounts, dialer line timing, dialer, NAC zones, banner.
  virtual void Initialize();
  // After Initialize: every value the document holds for the panel's property objects that its
  // property cannot take is put back to one it can (storedvalues.h), so that none is shown as
  // another or sent to a panel. One line for each, naming the file (`fileName`'s name), the item
  // and the value; empty when every value was one its property takes. A value that could not
  // be put back raises QuenbyError naming it: the panel is not to be used then.
  virtual QStringList PutBackStoredValues(const QString& fileName);
  // What the object's owner stores under a relayed name when it reads as something else (see
  // TStoredTextHeld); none by default.
  std::optional<QString> StoredTextHeld(TPropBase& object, const QString& relay) override {
    (void)object, (void)relay;
    return std::nullopt;
  }
  // The item a property object of the panel stands for, in a message: its object name with
  // blanks for "_".
  virtual QString ItemName(TPropBase& object);
  // Whether a property's stored text belongs to another property of the object as well, as
  // that one's value: the check on opening leaves it to the other.
  bool StoredValueShared(TPropBase& object, const QString& propName) override;
  // Every property object of the panel, each item before its parts, in the order they were
  // made.
  std::vector<TPropBase*> PropObjects() const;

  // Bridges; each answers "" or false here (a key no table holds).
  virtual bool SetPanel(TPropBase* Sender, const QString& PropName, const QString& PropValue);
  virtual bool SetPanelContact(TPropBase* Sender, const QString& PropName,
                               const QString& PropValue);
  virtual bool SetDialerConfig(TPropBase* Sender, const QString& PropName,
                               const QString& PropValue);
  virtual bool SetDialer(TPropBase* Sender, const QString& PropName, const QString& PropValue);
  virtual bool SetConvKorrDialer(TPropBase* Sender, const QString& PropName,
                                 const QString& PropValue);
  virtual bool SetAccount(int AccountNum, const QString& PropName, const QString& PropValue);
  virtual bool SetConvKorrDialerAccount(int AccountNum, const QString& PropName,
                                        const QString& PropValue);
  virtual bool SetNACZone(int ZoneNum, const QString& PropName, const QString& PropValue);
  virtual bool SetLCD(int LCDNum, const QString& PropName, const QString& PropValue);
  virtual QString GetPanel(TPropBase* Sender, const QString& PropName);
  virtual QString GetPanelContact(TPropBase* Sender, const QString& PropName);
  virtual QString GetDialerConfig(TPropBase* Sender, const QString& PropName);
  virtual QString GetDialer(TPropBase* Sender, const QString& PropName);
  virtual QString GetConvKorrDialer(TPropBase* Sender, const QString& PropName);
  virtual QString GetAccount(int AccountNum, const QString& PropName);
  virtual QString GetConvKorrDialerAccount(int AccountNum, const QString& PropName);
  virtual QString GetNACZone(int ZoneNum, const QString& PropName);
  virtual QString GetLCD(int LCDNum, const QString& PropName);

  // Reports; the base previews the conventional history report, the others do nothing here.
  virtual void ShowHistoryReport(const QString& FileName);
  virtual void ShowPanelReport(const QString& FileName);
  virtual void ShowRELReport(const QString& FileName);
  virtual void ShowStatusReport(const QString& FileName);
  virtual void ShowPanelDiffReport(const QString& PanelName);
  virtual TPanelType Panel_Type();
  // Switches whether the property objects' writes also fire their change events.
  virtual void EnableUpdate(bool aEnable);
  virtual void ShowWalkTestReport(const QString& FileName);
  virtual void ShowDeviceStatusReport(const QString& FileName);
  virtual void ShowProjectValidationReport();
  virtual void ShowDeviceSensitivityReport(const QString& FileName);
  virtual void ShowDialerReport(const QString& FileName);

 protected:
  // The panel version the conventional history report shows (the family's PANEL object).
  virtual QString HistoryPanelVersion();
  // Binds an object's relay to a bridge pair of the panel: the sender's pair, or the pair of an
  // item relayed by its number (OnGet and OnSet name the item's two events).
  template <class Panel>
  static void wireRelay(TPropBase* object, Panel* panel,
                        QString (Panel::*get)(TPropBase*, const QString&),
                        bool (Panel::*set)(TPropBase*, const QString&, const QString&)) {
    object->OnGetProperty = [panel, get](TPropBase* sender, const QString& name) {
      return (panel->*get)(sender, name);
    };
    object->OnSetProperty = [panel, set](TPropBase* sender, const QString& name,
                                         const QString& value) {
      return (panel->*set)(sender, name, value);
    };
  }
  template <class Item, class OnGet, class OnSet, class Panel>
  static void wireNumbered(Item* item, OnGet Item::*onGet, OnSet Item::*onSet, Panel* panel,
                           QString (Panel::*get)(int, const QString&),
                           bool (Panel::*set)(int, const QString&, const QString&)) {
    item->*onGet = [panel, get](int number, const QString& name) {
      return (panel->*get)(number, name);
    };
    item->*onSet = [panel, set](int number, const QString& name, const QString& value) {
      return (panel->*set)(number, name, value);
    };
  }
  // Creates accounts 1 and 2 of the family's account class.
  template <class Account>
  void CreateAccounts() {
    fPropAccounts.clear();
    for (int n = 1; n <= 2; ++n) {
      auto* account = new Account(this);
      wireNumbered<TPropAccount>(account, &TPropAccount::OnGetAccount, &TPropAccount::OnSetAccount,
                                 static_cast<TPanelBase*>(this), &TPanelBase::GetAccount,
                                 &TPanelBase::SetAccount);
      account->AccountNum = n;
      account->setObjectName(QStringLiteral("Account_%1").arg(n));
      fPropAccounts.push_back(account);
    }
  }

  // The object at 0-based `index`, or the list index error.
  template <class T>
  static T* itemAt(const std::vector<T*>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size()))
      throw QuenbyError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return list[static_cast<size_t>(index)];
  }

  QString fError;
  TPropPanelContact* fPropPanelContact = nullptr;
  TPropDialerConfig* fPropDialerConfig = nullptr;
  TPropDialer* fPropDialer = nullptr;
  std::vector<TPropAccount*> fPropAccounts;
  std::vector<TPropBase*> fPropNACZones;
  TPropBanner* fPropBanner = nullptr;
  convstatusdoc::IXMLStatus fXMLStatus;
};

// One finding of the release-circuit check: the device's loop and address and the message.
class TRELError {
 public:
  int m_nloop = -1;
  int m_nAddress = -1;
  QString m_strErrorMsg;
};

// The findings of the release-circuit check: devices in no correlation group, and devices in
// a group that lacks what a release circuit needs. The lists own their entries.
class TRELErrors {
 public:
  std::vector<std::unique_ptr<TRELError>> m_listNoCoorelation;
  std::vector<std::unique_ptr<TRELError>> m_listCoorelationWrong;
};

// The stored name of a panel type ("Brell302", "Quarn250").
void PanelTypeToStr(TPanelType Value, QString& Text);
QString PanelTypeToStr(TPanelType Value);
// "False" or "True".
void BooleanToStr(bool Value, QString& Text);
QString BooleanToStr(bool Value);
// The device model whose name equals the text (letter case ignored); raises "Invalid
// property element: <text>" for a text that names no model.
TDeviceModel StrToDeviceModel(const QString& Text);

// The fourteen texts of the extended system events, in the active language: index 1 to 10
// name the loop events ("Loop %d Initializing" ... "Loop %d Map In Progress", %d the loop),
// 11 to 14 the firmware download events. Raises the list index error outside 1 to 14.
QString ExtendedEventTexts(int Index);
inline constexpr int kExtendedEventTextCount = 14;
