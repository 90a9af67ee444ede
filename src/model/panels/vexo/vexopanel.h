#pragma once

// TVexoPanel, the document object of one addressable panel file.
//
// One object stands for one panel file: the main window keeps four for the panel on screen,
// bound to the expected configuration (.XML), the configuration read from the panel (.ACT),
// the mapped configuration (.AMP) and the diagnostic copy (.DIA). Only the .XML file has an
// extension file (.EXT) beside it, which keeps the user's names of zones and correlation
// groups. The object creates one property object for every group of panel settings and wires
// each to its own bridge pair; the document is the configuration's only lasting store.
//
// The brand and model classes (vexomodels.h) only set capacities and replace a few creation
// steps.

#include <QList>
#include <QString>
#include <optional>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "documents/vexo/vexopanel.h"
#include "documents/vexo/vexopanelextension.h"
#include "model/properties/deviceenums.h"
#include "model/panels/base/panelbase.h"
#include "model/panels/vexo/looplookups.h"
#include "model/properties/vexo/vexopanelowner.h"

class TBridgeTable;
class TConfiguredDevice;
class TPropDevice;
class TPropNotification;
class TPropVexoNotifications;
class TPropRelation;
class TPropTCPIP;
class TPropUserKey;
class TPropVexoAnnunciator;
class TPropVexoComPort;
class TPropVexoCorrelation;
class TPropVexoCUDialer;
class TPropVexoDialer;
class TPropVexoEvent;
class TPropVexoIPAccount;
class TPropVexoIPDialer;
class TPropVexoLoop;
class TPropVexoNACZone;
class TPropVexoOffPremiseDefaults;
class TPropVexoPanel;
class TPropVexoPrinter;
class TPropVexoZone;
class TVexoStoredGroups;
struct TDeviceStatusFilterChoice;
struct VexoReportRequest;

class TVexoPanel : public TPanelBase, public TVexoPanelOwner {
 public:
  // The devices of one loop by address, in address order. The devices are children of the
  // panel; a list only points at them.
  using TLoopDevices = std::map<int, TPropDevice*>;

  explicit TVexoPanel(QObject* owner = nullptr);
  ~TVexoPanel() override;

  // ---- Documents ----
  // The bound panel document; null until OpenPanel.
  const vexodoc::TXMLVexoPanelType& XMLVexoPanel() const { return fXMLVexoPanel; }
  // The bound extension document; null for every file but an .XML with its .EXT beside it.
  const vexoextdoc::TXMLVexoPanelExtensionType& XMLVexoPanelExt() const {
    return fXMLVexoPanelExt;
  }

  // ---- Property objects (after Initialize) ----
  TPropVexoPanel* PropPanel() override { return fPropPanel; }
  TStoredDeviceText StoredDeviceText(TPropDevice& device, const QString& relay) override;
  const XmlElement* StoredDeviceElement(TPropDevice& device) override;
  TStoredValueAttribute StoredDeviceAttribute(bool detector, const QString& relay) override;
  TPropVexoDialer* PropDialer() const { return fPropVexoDialer; }
  TPropVexoPrinter* PropPrinter() const { return fPropPrinter; }
  TPropVexoPrinter* GetPropPrinter() const { return fPropPrinter; }
  TPropTCPIP* PropTCPIP() const { return fPropTCPIP; }
  TPropTCPIP* GetPropTCPIP() const { return fPropTCPIP; }
  TPropVexoComPort* PropComPort() const { return fPropComPort; }
  TPropVexoCUDialer* PropCUDialer() const { return fPropCUDialer; }
  TPropVexoOffPremiseDefaults* PropOffPremiseDefaults() const { return fPropOffPremiseDefaults; }
  // The IP dialer created last (IP_Dialer_8).
  TPropVexoIPDialer* PropIPDialer() const { return fPropIPDialer; }
  // The system events; made when first asked for, as the correlation groups (Initialize).
  const std::vector<TPropVexoEvent*>& PropEvents() const {
    makePendingEvents();
    return fPropEvents;
  }
  const std::vector<TPropVexoLoop*>& PropLoops() const { return fPropLoops; }
  // Indexed objects, numbers from 1; each raises "List index out of bounds (n)" outside.
  TPropVexoZone* GetPropZone(int aZoneNum) const;
  TPropVexoNACZone* GetPropVexoNACZone(int ZoneNum) const;
  TPropVexoEvent* GetPropEvent(int EventID) const;
  TPropVexoAnnunciator* GetPropAnnunciator(int LCRANum) const;
  TPropVexoLoop* GetPropLoop(int aLoop) override;
  TPropVexoIPDialer* GetPropVexoIPDialers(int LCRDNum) const;
  TPropVexoIPAccount* GetPropVexoIPAccounts(int LCRANum) const;
  // Correlation group Idx + 1 and user key Idx + 1 (Idx from 0).
  TPropVexoCorrelation* GetCorrelation(int Idx) override;
  TPropUserKey* GetUserKey(int Idx) override;

  // ---- Capacities ----
  // The loops in use, 1 to 4: Number_of_Loops of the PANEL object, read through its bridge.
  int GetNumOfLoop();
  int NumOfLoop() { return GetNumOfLoop(); }
  virtual int GetNumZones();
  int NumZones() { return GetNumZones(); }
  // The groups the user sees: 199. One more group object is held (200, all latched outputs).
  int GetNumCorrelation() override;
  int NumCorrelation() { return GetNumCorrelation(); }
  int GetNumUserKey() override { return 2; }
  int NumUserKey() { return GetNumUserKey(); }
  int MaxDevicePerLoop() const { return fMaxDevicePerLoop; }
  // Whether a detector (aDetector) or a module of this model can stand at that address of a
  // loop: 1 to MaxDevicePerLoop.
  virtual bool IsDeviceAddress(int aAddr, bool aDetector) const;

  // ---- Devices ----
  // The device list of loop aLoop (1 to 8); raises the list index error outside. The list
  // changes through AddDevice, DeleteDevice, MoveDevice and DeleteLoopDevices.
  TLoopDevices& LoopDevices(int aLoop);
  int GetNumDevices(int aLoop) { return static_cast<int>(LoopDevices(aLoop).size()); }
  // The same devices in the same order, side by side in memory: a walk through every device of
  // a loop (the loop map makes several for each loop it shows, and one through every device of
  // two panels) reads them one after the other rather than following the list's links, each a
  // wait for memory. Made again when first asked for after a device was listed, unlisted or
  // moved; valid until then.
  const std::vector<TPropDevice*>& LoopDeviceArray(int aLoop);
  // Proposes the next free address of the loop in aAddr; true when it lies beyond the model's
  // limit. Only the Tarn brand proposes: here false, aAddr untouched.
  virtual bool NextAddress(int aLoop, int& aAddr);
  // The position of the Detector (Module) element of loop aLoop whose Address reads as the
  // number aAddr ("007" is 7); false, Index untouched, when the loop holds none.
  bool FindStorageDetectorIndex(int aLoop, int aAddr, int& Index) const;
  bool FindStorageModuleIndex(int aLoop, int aAddr, int& Index) const;
  // Whether another device of any loop in use has this serial number; the asking device
  // itself is the only one skipped.
  bool IsDuplicateSerialNumber(TPropBase* aDevice, const QString& aSerialNum);

  // Counts, and look-ups in address order; none (nullptr, false) when nothing matches.
  int GetNumDetectors(int aLoop);
  int GetNumModules(int aLoop);
  // The device at position Idx (from 0) in address order.
  TPropDevice* GetDevice(int aLoop, int Idx);
  bool FindDevice(int aLoop, int aAddr, TPropDevice*& aDevice);
  bool FindDevice(int aLoop, int aAddr);
  TPropDevice* GetDeviceByAddr(int aLoop, int Addr);
  // The first device in address order with that short address (serial number text).
  TPropDevice* GetDeviceByShortAddr(int aLoop, int aShortAddr);
  TPropDevice* GetDeviceBySerialNum(int aLoop, const QString& aSerialNum);
  // The position of the device whose Device_Address is Addr, or -1.
  int GetDeviceIdx(int aLoop, int Addr);
  // A new device of the catalogue's model at aAddr (aModelAddress: the 1-based address
  // position within a model of several addresses); a device already there is deleted with
  // its element. With aAddToStorage the device gets its element in the document, bound to it.
  // None when the brand has no such model or the element could not be written.
  virtual TPropDevice* AddDevice(int aLoop, int aAddr, TDeviceModel aModel, bool aAddToStorage,
                                 int aModelAddress);
  // Lists a ready device at aAddr, its start address aStartAddr (aAddr when 0); the panel
  // takes it over, and with aAddToStorage writes its element. An address already taken, or
  // an element that could not be written, refuses it: false, nothing listed or stored, the
  // caller keeps the device and finds the error in GetLastError.
  virtual bool AddDevice(int aLoop, int aAddr, TPropDevice* aDevice, bool aAddToStorage,
                         int aStartAddr);
  // Removes the device at aAddr and its element from the document; FreeDevice deletes it,
  // else the caller owns it. Nothing happens when the address is free.
  virtual void DeleteDevice(int aLoop, int aAddr, bool FreeDevice);
  // Moves a device to ToAddr, which the caller has made sure is free: its start address
  // follows, its short address is marked invalid (bit 31), its notifications and every
  // device of the loop that named it as next address follow.
  void MoveDevice(int aLoop, int FromAddr, int ToAddr);
  void MoveDevice(TPropDevice* aPropDevice, int ToAddr);
  // Deletes every device of the loop and every device element of the loop in the document,
  // also those no device stands for.
  void DeleteLoopDevices(int aLoop);
  void DeleteAllDevices();
  // Links the two halves of the devices of multi-address models (the half whose serial
  // number is even is the parent) and gives them and the releasing modules their start
  // addresses. Raises when the model table cannot be read; nothing is linked then.
  void MatchDualAddressDevices();
  // A read that brought none of the panel's own points (loop 0) knows nothing of its NAC
  // zones, zones, annunciators, printer and correlation groups: they take aProject's values,
  // so that what was not read neither shows as a difference nor replaces the project's.
  void TakeUnreadPointsFrom(TVexoPanel& aProject);
  // ---- Device elements ----
  // The device bridges: the property of the element bound to the sending device (a detector
  // or a module); loop and address are not used. A name the element does not store reads ""
  // and is not written (false).
  virtual QString GetDetectorFromStorage(TPropBase* Sender, int LoopNum, int DeviceAddress,
                                         const QString& PropName);
  virtual QString GetModuleFromStorage(TPropBase* Sender, int LoopNum, int DeviceAddress,
                                       const QString& PropName);
  virtual bool SetDetectorToStorage(TPropBase* Sender, int LoopNum, int DeviceAddress,
                                    const QString& PropName, const QString& PropValue);
  virtual bool SetModuleToStorage(TPropBase* Sender, int LoopNum, int DeviceAddress,
                                  const QString& PropName, const QString& PropValue);
  static QString GetXMLDetector(const vexodoc::TXMLDetectorType& aXMLDetector,
                                const QString& aPropName);
  static QString GetXMLModule(const vexodoc::TXMLModuleType& aXMLModule,
                              const QString& aPropName);
  // Follow_CO of a model whose base cannot follow CO is accepted and not stored.
  static bool SetXMLDetector(const vexodoc::TXMLDetectorType& aXMLDetector,
                             const QString& aPropName, const QString& aPropValue);
  static bool SetXMLModule(const vexodoc::TXMLModuleType& aXMLModule, const QString& aPropName,
                           const QString& aPropValue);
  // Writes the device's element with every attribute and its eight notifications with their
  // defaults, and binds it. When a value cannot be written the element is taken out again:
  // false, the error in GetLastError.
  bool AddDeviceToStorage(int aLoop, int aAddr, TPropDevice* aDevice);
  // A device notification (LoopNum, ParentNum, NotificationNum) in the element of its device;
  // nothing is read or written when the device does not exist.
  virtual QString GetDeviceNotification(TPropBase* Sender, const QString& PropName);
  virtual bool SetDeviceNotification(TPropBase* Sender, const QString& PropName,
                                     const QString& PropValue);
  // Deletes the first Detector (Module) element of the loop whose Address reads as aAddr.
  bool DeleteStorageDetector(int aLoop, int aAddr);
  bool DeleteStorageModule(int aLoop, int aAddr);

  // ---- Settings ----
  // The status polling interval in milliseconds: the refresh rate (seconds) of the
  // connection type in use times 1000; 3000 for an unknown connection type.
  int GetRefreshRate();
  // Four octets into one value, the first octet in the lowest byte; and back.
  static int PackIPOctets(int Octet1, int Octet2, int Octet3, int Octet4);
  static void UnpackIPOctets(int Value, int& Octet1, int& Octet2, int& Octet3, int& Octet4);
  static QString ZeroIfEmpty(const QString& text);

  // ---- Family operations ----
  QString GetPanelName() override;
  void SetPanelName(const QString& Value) override;
  TPanelType Panel_Type() override;
  void Initialize() override;
  void EnableUpdate(bool aEnable) override;
  // The events too: those not made yet (they are made when first asked for) are made for it
  // only where their elements hold what the check must read through them.
  QStringList PutBackStoredValues(const QString& fileName) override;
  // The devices, and the setting groups while a check of their stored values runs.
  TStoredElementReads* StoredElementReadsOf(TPropBase& object) override;
  // The attributes of the panel's setting groups (panel, dialer and its accounts, IP
  // receivers and accounts, connections, printer) and of its devices that are there but empty:
  // read as nothing stored, and then sent as whatever the object held.
  std::optional<QString> StoredTextHeld(TPropBase& object, const QString& relay) override;
  std::optional<QString> StoredDeviceTextHeld(TPropDevice& device, const QString& relay);
  // The model class this panel was made as (CreateVexoPanel); none for a panel made otherwise.
  void SetCreatedAs(TPanelType type) { fCreatedAs = type; }
  // The element of a document that one of the panel's setting objects stores in, with the
  // table of its attributes; none for another object or an item the document lacks.
  struct TSettingGroup {
    const TBridgeTable* table;
    XmlElement element;
  };
  std::optional<TSettingGroup> SettingGroupOf(TPropBase& object,
                                              const vexodoc::TXMLVexoPanelType& document);
  // The objects SettingGroupOf answers for, in the order a walk over the panel's objects finds
  // them.
  std::vector<TPropBase*> SettingGroupObjects();
  // A device by its kind, loop and address.
  QString ItemName(TPropBase& object) override;

  // Binds the panel file, and for an .XML file the .EXT beside it when there is one. A
  // missing file: " File does not exist!" through the prompt and as the last error. A file
  // that cannot be read: its error through the prompt, "Cannot parse data" as the last error.
  // With LoadDevice the devices are built from the document; when that fails the panel is
  // not opened (false, no device kept).
  bool OpenPanel(const QString& aPanelFilePath) override;
  bool OpenPanel(const QString& aPanelFilePath, bool LoadDevice);
  QString DocumentFileName() const override {
    return fXMLVexoPanel.isNull() ? QString() : fXMLVexoPanel.OwnerDocument().fileName();
  }
  // Stamps LastModified and saves the document (and the .EXT of an .XML file) to its own
  // file; false when no document is bound. Errors of the save raise.
  bool SavePanel() override;
  // Stamps and saves a copy under FileName (and the .EXT beside it for an .XML panel); the
  // document keeps its own file. False when no document is bound.
  bool SavePanelAs(const QString& FileName) override;
  // Moves the panel's files to the new name and reads the moved document back; its devices are
  // made anew from it (OnBeforeDevicesRemade is told first).
  bool RenamePanel(const QString& OldPanelName, const QString& NewPanelName) override;
  // Told once a rename goes ahead, before the devices made from the replaced document go.
  std::function<void()> OnBeforeDevicesRemade;
  // The base's status document, then the NAC zone names copied into it.
  bool NewStatus(const QString& aFileName) override;

  // ---- Reports (through the installed VexoReportLauncher) ----
  // The data-file reports do nothing when their file does not exist or their filter dialog
  // is cancelled. No device status condition chosen: "None of the option is selected".
  void ShowHistoryReport(const QString& FileName) override;
  void ShowWalkTestReport(const QString& FileName) override;
  void ShowDeviceStatusReport(const QString& FileName) override;
  void ShowDeviceSensitivityReport(const QString& FileName) override;
  // The panel's ".VAL" findings; "<panel> Project Validation file not found!" without it.
  void ShowProjectValidationReport() override;
  void ShowPanelReport(const QString& FileName) override;
  // "No Rel Devices" when the report finds no releasing module to show.
  void ShowRELReport(const QString& FileName) override;
  void ShowDialerReport(const QString& FileName) override;
  void ShowPanelDiffReport(const QString& aPanelName) override;
  // The difference report of this panel beside `read`, the panel object read from the
  // hardware (the report says there is none to compare with when it is nullptr).
  void ShowPanelDiffReport(const QString& aPanelName, TVexoPanel* read);
  // The device status filter expression and label of the dialog's boxes; false when no box
  // is checked.
  static bool DeviceStatusFilter(const TDeviceStatusFilterChoice& choice, QString& Filter,
                                 QString& Label);

  // ---- Migration to the four-loop model of the family ----
  // Writes the model name into the panel document and saves it to its own file. A save that
  // fails gives false with its reason in GetLastError, and the document keeps its old model.
  bool MigrateToNewPaneltype(const QString& sPanelType);
  // Brings a Tarn254 configuration onto the Tarn1000 address plan: detectors keep addresses 1
  // to 125, modules move from 1-125 to 201-325, and what cannot fit (above 125, a two-address
  // module starting at 125, an RZI module whose 18 addresses would pass 125) is deleted. Tells
  // the user in a warning, and lists the deleted devices by loop in a second one. Nothing is
  // saved; MigrateToNewPaneltype saves.
  void Migrate_TarnModuleAddress();

  // ---- Creation steps ----
  void CreatePropAccounts() override;
  void CreatePropDialer() override;
  void CreatePropNACZones() override;
  void CreatePropBanner() override;
  virtual void CreatePropPanel();
  virtual void CreatePropAnnunciators();
  virtual void CreatePropLoops();
  virtual void CreatePropPrinter();
  virtual void CreatePropEvents();
  // Fills the document (and the .EXT) with the groups they lack; the 200 group objects are
  // made when first asked for (Initialize).
  virtual void CreateCorrelations();
  virtual void CreateUserKeys();
  virtual void CreatePropIPAccounts();
  // Fills the document (and the .EXT) with the zones they lack, creates the zone objects and
  // saves the document when this or an earlier step of Initialize filled anything in.
  void CreatePropZones();
  void CreatePropTCPIP();
  void CreatePropComPort();
  void CreatePropIPDialers();
  void CreatePropOffPremiseDefaults();
  void CreatePropCUDialer();
  void UpdateDefaultDevicesMarketplace();
  // Builds the device objects from the document; raises naming the element that failed.
  virtual void LoadDevicesFromStorage();
  // The loops the document's count builds: 0 for no count or one that is no number of loops;
  // raises, naming the file, for more loops than the file holds.
  int StoredLoopCount() const;

  // ---- Records exchanged with the panel ----
  // A builder makes the record from the document (aStream becomes the record) and keeps a
  // copy under "Downloaded/"; a reader takes the record from the start of aStream (bytes past
  // its end count as zero), keeps a copy under "Uploaded/" and decodes it into the document.
  // A copy that cannot be written is logged and changes nothing else. The panel's
  // Database_Version decides the fields that depend on it; when it is not a whole number the
  // operation raises before the document or aStream changes, as does a Byte_Pool text that is
  // no hexadecimal digits.
  //
  // The panel record (120 bytes). Building it also gives the TCP/IP settings the panel's IP
  // octets and sets Password to the level 2 password; reading it sets the program-wide
  // SeftiSensors switch from the record.
  virtual void SaveToStream(QByteArray& aStream);
  virtual void LoadFromStream(const QByteArray& aStream);

  // The telephone dialer record (135 bytes) with its two reporting accounts and the modem's
  // call-back settings. Before database version 18 the panel holds the test frequency in
  // days; a received number of days that has no value in hours sets the frequency to 6 hours
  // and TestFrequencyDefaulted. Bytes aStream holds after the record become the dialer's
  // Byte_Pool.
  virtual void LoadDACTConfigFromStream(const QByteArray& aStream);
  virtual void SaveDACTConfigToStream(QByteArray& aStream);
  // The off-premises defaults record (108 bytes).
  virtual void LoadOPConfigFromStream(const QByteArray& aStream);
  virtual void SaveOPConfigToStream(QByteArray& aStream);
  // The IP reporting record (92 bytes) of IP dialer and IP account Index (1 to 8). Building it
  // raises when the account ID is not hexadecimal; reading it leaves each setting whose
  // received number is out of its range as it was.
  virtual void LoadOHConfigFromStream(const QByteArray& aStream, int Index);
  virtual void SaveOHConfigToStream(QByteArray& aStream, int Index);

  // The user-key record (92 bytes) of user key UserKeyIndex (0 or 1): its number, function
  // and its two sets of 200 bits (group or device n at bit 7 - (n-1) mod 8 of byte (n-1) / 8).
  virtual void LoadUserKeyConfigFromStream(int UserKeyIndex, const QByteArray& aStream);
  virtual void SaveUserKeyConfigToStream(int UserKeyIndex, QByteArray& aStream);
  // The record of one of the panel's own points on loop 0, a device configuration record of
  // the Database_Version's size: point Index (from 0) of Category (0 to 13) at loop-0 address
  // Address. Categories: 0-5 and 11-13 panel events, 6 NAC zones, 7 the printer, 8
  // annunciators, 9 zones, 10 correlation groups; the panel event of a point is the one whose
  // ID is (Category + 1) * 1000 + Index + 1. A NAC zone, annunciator, zone or group the panel
  // does not have raises the list index error; a missing panel event sends only the point's
  // address. The first point of a configuration write (IsFirstDevice) carries the user-key
  // association 0C. Reading a record shorter than the version's size raises.
  void SaveLoop0DeviceToStream(int Category, int Address, int Index, QByteArray& aStream,
                               bool IsFirstDevice);
  void LoadLoop0DeviceFromStream(int Category, int Address, int Index, const QByteArray& aStream);
  // The state of the records read into this panel object: the record codec with the database
  // version of the read, and the items each user key was found associated with. Each panel
  // object has its own, so a read into one panel leaves the others' read state alone.
  TConfiguredDevice& ReadRecords();
  // The panel event whose ID reads as the number ID; none when there is no such event.
  TPropVexoEvent* FindPropEventByID(int ID) const;

  // Builds every record of the panel at once, as a configuration write would send them, for
  // the copies under "Downloaded/": the panel, dialer and off-premises records, then at
  // version 15 the eight IP reporting records, the configuration record of every device of the
  // loops in use (recounting the groups' inputs from the devices), the loop-0 points of
  // TestImagePoints and both user keys. The document's Database_Version stays as it was.
  void SaveAllDataToTestTranformProcedures();
  // The loop-0 points of the image: per category, in category order, a fixed number of points
  // at addresses counted over all categories from 0 (0 to 327); points of NAC zones,
  // annunciators, zones or groups this model does not have are left out, the others keeping
  // their addresses.
  struct TLoop0Point {
    int Category;
    int Address;
    int Index;
  };
  QList<TLoop0Point> TestImagePoints();

  // ---- Inputs of the correlation groups ----
  // Adds one to the input count of each group of the item's first input set, and one more for
  // each group of its second.
  void UpdateCorrelationInputCount(TPropRelation* ARelation);
  // Recounts the inputs of every group: all 200 counts start from 0, then the devices of the
  // loops in use, the zones and the system events add theirs. NAC zones, the off-premises
  // defaults and the groups themselves are no inputs. The counts are kept in memory only and
  // are valid until the next change of a membership.
  void CalcCorrelationInputCount();

  // ---- Release circuits ----
  // Checks that the pre-release circuit (start address + 4) of every releasing module is in a
  // correlation group that the Reset event restores. A circuit in no group is a warning
  // (m_listNoCoorelation), one whose groups include no such group an error
  // (m_listCoorelationWrong); false when there is an error. All circuits are examined.
  bool Check_REL_Configuration(TRELErrors& errorsREL);
  bool HasRELModules();
  bool CheckRELModules(TRELErrors& errorsREL);
  bool CheckPreRelease(const QString& CorrelationOUT, int aLoop, int aAddress,
                       TRELErrors& errorsREL);
  static bool HasAnyCorrelation(const QString& aCorrelation);
  // How the Reset event reaches group aIndex + 1: "Activate", "Restore" or "None" (in the
  // language in use). A panel without a Reset event reaches no group.
  QString ResetCorrelationKind(int aIndex);

  // ---- Bridges of the groups ----
  // The PANEL object's relay.
  QString GetProperty(TPropBase* sender, const QString& propName) override;
  bool SetProperty(TPropBase* sender, const QString& propName, const QString& propValue) override;

  bool SetPanel(TPropBase* Sender, const QString& PropName, const QString& PropValue) override;
  bool SetPanelContact(TPropBase* Sender, const QString& PropName,
                       const QString& PropValue) override;
  bool SetDialer(TPropBase* Sender, const QString& PropName, const QString& PropValue) override;
  bool SetAccount(int AccountNum, const QString& PropName, const QString& PropValue) override;
  bool SetNACZone(int ZoneNum, const QString& PropName, const QString& PropValue) override;
  bool SetLCD(int LCDNum, const QString& PropName, const QString& PropValue) override;
  QString GetPanel(TPropBase* Sender, const QString& PropName) override;
  QString GetPanelContact(TPropBase* Sender, const QString& PropName) override;
  QString GetDialerConfig(TPropBase* Sender, const QString& PropName) override;
  QString GetDialer(TPropBase* Sender, const QString& PropName) override;
  QString GetAccount(int AccountNum, const QString& PropName) override;
  QString GetNACZone(int ZoneNum, const QString& PropName) override;
  QString GetLCD(int LCDNum, const QString& PropName) override;

  virtual bool SetEvent(int EventID, const QString& PropName, const QString& PropValue);
  virtual bool SetZone(TPropBase* Sender, const QString& PropName, const QString& PropValue);
  virtual bool SetZoneNotification(TPropBase* Sender, const QString& PropName,
                                   const QString& PropValue);
  virtual bool SetCorrelationNotification(TPropBase* Sender, const QString& PropName,
                                          const QString& PropValue);
  virtual bool SetNACNotification(TPropBase* Sender, const QString& PropName,
                                  const QString& PropValue);
  virtual bool SetAnnunciator(int AnnunciatorNum, const QString& PropName,
                              const QString& PropValue);
  virtual bool SetTCPIP(TPropBase* Sender, const QString& PropName, const QString& PropValue);
  virtual bool SetComPort(TPropBase* Sender, const QString& PropName, const QString& PropValue);
  virtual bool SetPrinter(TPropBase* Sender, const QString& PropName, const QString& PropValue);
  virtual bool SetLoop(TPropBase* Sender, const QString& PropName, const QString& PropValue);
  virtual bool SetOffPremiseDefaults(TPropBase* Sender, const QString& PropName,
                                     const QString& PropValue);
  virtual bool SetOffPremiseDefaultsNotification(TPropBase* Sender, const QString& PropName,
                                                 const QString& PropValue);
  virtual bool SetCUDialer(TPropBase* Sender, const QString& PropName, const QString& PropValue);
  virtual bool SetCorrelationData(TPropBase* Sender, const QString& PropName,
                                  const QString& PropValue);
  virtual bool SetUserKeyData(TPropBase* Sender, const QString& PropName,
                              const QString& PropValue);
  virtual bool SetSystemEventNotification(TPropBase* Sender, const QString& PropName,
                                          const QString& PropValue);
  virtual bool SetIPDialer(int IPDialerIndex, TPropBase* Sender, const QString& PropName,
                           const QString& PropValue);
  virtual bool SetIPAccount(int IPAccountIndex, TPropBase* Sender, const QString& PropName,
                            const QString& PropValue);
  virtual QString GetEvent(int EventID, const QString& PropName);
  virtual QString GetZone(TPropBase* Sender, const QString& PropName);
  virtual QString GetZoneNotification(TPropBase* Sender, const QString& PropName);
  virtual QString GetCorrelationNotification(TPropBase* Sender, const QString& PropName);
  virtual QString GetNACNotification(TPropBase* Sender, const QString& PropName);
  virtual QString GetAnnunciator(int AnnunciatorNum, const QString& PropName);
  virtual QString GetTCPIP(TPropBase* Sender, const QString& PropName);
  virtual QString GetComPort(TPropBase* Sender, const QString& PropName);
  virtual QString GetPrinter(TPropBase* Sender, const QString& PropName);
  virtual QString GetLoop(TPropBase* Sender, const QString& PropName);
  virtual QString GetOffPremiseDefaults(TPropBase* Sender, const QString& PropName);
  virtual QString GetOffPremiseDefaultsNotification(TPropBase* Sender, const QString& PropName);
  virtual QString GetCUDialer(TPropBase* Sender, const QString& PropName);
  virtual QString GetCorrelationData(TPropBase* Sender, const QString& PropName);
  virtual QString GetUserKeyData(TPropBase* Sender, const QString& PropName);
  virtual QString GetSystemEventNotification(TPropBase* Sender, const QString& PropName);
  virtual QString GetIPDialer(int IPDialerIndex, TPropBase* Sender, const QString& PropName);
  virtual QString GetIPAccount(int IPAccountIndex, TPropBase* Sender, const QString& PropName);

 protected:
  // Creates NAC zones 1 to count, each relayed by its number, its notifications numbered and
  // relayed, its change event redisplaying the panel.
  void CreateVexoNACZones(int count);
  // Wires a notification of item `parentNum` at `position` to a bridge pair.
  using TSenderGet = QString (TVexoPanel::*)(TPropBase*, const QString&);
  using TSenderSet = bool (TVexoPanel::*)(TPropBase*, const QString&, const QString&);
  void wireNotification(TPropNotification* notification, int parentNum, int position,
                        TSenderGet get, TSenderSet set);
  // Wires every notification of item `parentNum` so, each at its place: now, or when the item
  // makes them.
  void wireNotifications(TPropVexoNotifications* item, int parentNum, TSenderGet get,
                         TSenderSet set);
  // Deletes the devices of every loop.
  void ClearDevices();
  // Hands the request to the reports, with the wait window around it when asked; notShown
  // runs (before the wait window is forgotten) when the report had nothing to show.
  void PreviewVexoReport(VexoReportRequest request, bool waitWindow,
                         const std::function<void()>& notShown = {});
  void ShowEventReport(const QString& FileName, bool walkTest);
  QString ReportPanelVersion();
  // Wires a device whose element is bound to the element bridges and its notifications to
  // the notification bridges.
  void bindDevice(TPropDevice* aDevice);
  // While the devices are built from the document: when a device already holds aAddr, the
  // device of aModel is to take its place without the earlier one's element being deleted,
  // and the pair is added to `clashes`. False when aModel cannot be built, so the earlier
  // device stays.
  bool loadedInPlaceOf(int aLoop, int aAddr, TDeviceModel aModel, bool aDetector,
                       QStringList& clashes);
  // The devices of the loop by the address they name as next, read again unless kept.
  void readNextAddresses(TLoopLookups::NextAddresses& next, const TLoopDevices& devices);
  bool nextAddressesKept(const TLoopLookups::NextAddresses& next, const TLoopDevices& devices) const;
  void keepNextAddresses(TLoopLookups::NextAddresses& next);
  // Removes the first element of the list whose Address reads as aAddr; false when none.
  template <class List>
  bool dropStorageElement(const List& list, const char* tag, TLoopLookups::Elements& elements,
                          int aAddr);

  int fNumCorrelations = 199;
  int fMaxDevicePerLoop = 0;
  // Initialize added elements the documents lacked (groups, user keys, zones).
  bool fFilledIn = false;

 private:
  vexodoc::TXMLVexoPanelType fXMLVexoPanel;
  std::optional<TPanelType> fCreatedAs;
  // The put-backs of opening that the check of each value alone cannot make as the file needs
  // them: the model, whole addresses and the loop count; one line of the box each.
  QStringList PutBackModel(const QString& file);
  QStringList PutBackAddresses(const QString& file);
  QStringList PutBackLoopCount(const QString& file);
  vexoextdoc::TXMLVexoPanelExtensionType fXMLVexoPanelExt;
  // Loops 1 to 8 at positions 1 to 8 (position 0 unused).
  std::array<TLoopDevices, 9> fDevices;
  // LoopDeviceArray's arrays, each with the changes it was made after.
  struct DeviceArray {
    std::vector<TPropDevice*> devices;
    unsigned long long listChanges = 0;
    unsigned long long moves = 0;
    bool made = false;
  };
  std::array<DeviceArray, 9> fDeviceArrays;
  // What moving and deleting look up in a loop, kept from one move or deletion to the next
  // while nothing else changes the document or the device lists: moving or deleting every
  // device of a loop then reads each device once, not once per device moved or deleted.
  std::array<TLoopLookups, 9> fLoopLookups;
  unsigned long long fDeviceListChanges = 0;  // devices listed or unlisted
  unsigned long long fDeviceMoves = 0;        // devices given another address
  // Where GetDevice found a device last: a caller that asks for the positions of a loop one
  // after the other (an open applies the catalogue to every device so) is answered by going on
  // from there rather than counting from the first device each time. Kept while the loop's list
  // neither changes nor reorders.
  struct DeviceCursor {
    int loop = 0;
    int index = -1;
    TLoopDevices::const_iterator at;
    unsigned long long listChanges = 0;
    unsigned long long moves = 0;
  } fDeviceCursor;
  unsigned long long fNextAddressWrites = 0;  // Next_Address written through a device
  TPropVexoPanel* fPropPanel = nullptr;
  TPropVexoDialer* fPropVexoDialer = nullptr;
  std::vector<TPropVexoZone*> fPropZones;
  std::vector<TPropVexoEvent*> fPropEvents;
  std::vector<TPropVexoAnnunciator*> fPropAnnunciators;
  std::vector<TPropVexoLoop*> fPropLoops;
  TPropVexoPrinter* fPropPrinter = nullptr;
  TPropVexoCUDialer* fPropCUDialer = nullptr;
  std::unique_ptr<TConfiguredDevice> fReadRecords;
  TPropTCPIP* fPropTCPIP = nullptr;
  TPropVexoComPort* fPropComPort = nullptr;
  TPropVexoOffPremiseDefaults* fPropOffPremiseDefaults = nullptr;
  TPropVexoIPDialer* fPropIPDialer = nullptr;
  std::vector<TPropVexoIPDialer*> fPropIPDialers;
  std::vector<TPropVexoIPAccount*> fPropIPAccounts;
  std::vector<TPropVexoCorrelation*> fCorrelations;
  std::vector<TPropUserKey*> fUserKeys;

  // The objects Initialize leaves to be made when first asked for: the system events of
  // this list element (null: none to make), and how many correlation groups.
  vexodoc::TXMLSystemEventsType fEventsToMake;
  int fCorrelationsToMake = 0;
  void makePendingEvents() const {
    if (!fEventsToMake.isNull()) const_cast<TVexoPanel*>(this)->makeEvents();
  }
  void makeEvents();
  const std::vector<TPropVexoCorrelation*>& correlations() {
    if (fCorrelationsToMake) makeCorrelations();
    return fCorrelations;
  }
  void makeCorrelations();
  // The setting groups the check of stored values looks over, while it runs.
  std::unique_ptr<TVexoStoredGroups> fStoredGroups;
  void AddStoredGroups(TVexoStoredGroups& groups);
  // Whether the system events not made yet hold nothing the check of stored values would put
  // back, as far as their elements tell.
  bool PendingEventsVouched();
};
