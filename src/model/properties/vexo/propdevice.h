#pragma once

// An addressable device of a loop (a detector head with its base, or a module). One owner, the
// panel, serves every device of every loop: the device relays its reads and writes through
// four device events that carry its loop and address instead of through the base events.
// Besides the published rows the device has public values the inspector never shows (mapping,
// diagnostic and catalogue values); they are relayed under their keys and converted as each
// one's rule says, without the read and write guards of the published rows.

#include <QIODevice>
#include <QString>
#include <functional>

#include "model/properties/deviceenums.h"
#include "model/properties/storedvalues.h"
#include "model/properties/vexo/cataloguedevice.h"
#include "model/properties/vexo/propvexonotifications.h"

class TPropDevice;
class XmlElement;

// Owner's read handler of a device: the stored text of the property at (aLoop, aDeviceAddress).
using TOnGetDevice = std::function<QString(TPropBase* sender, int aLoop, int aDeviceAddress,
                                           const QString& aPropName)>;
// Owner's write handler of a device; the result is not used.
using TOnSetDevice = std::function<bool(TPropBase* sender, int aLoop, int aDeviceAddress,
                                        const QString& aPropName, const QString& aPropValue)>;
using TOnGetDetector = TOnGetDevice;
using TOnGetModule = TOnGetDevice;
using TOnSetDetector = TOnSetDevice;
using TOnSetModule = TOnSetDevice;
using TOnDuplicateSerialNumber =
    std::function<bool(TPropBase* sender, const QString& aSerialNumber)>;
// Asked before a change of the device type (or a detector's base or follow option); setting
// AbortChange stops the change: nothing is stored or relayed.
template <typename T>
using TBeforeChange = std::function<void(TPropBase* sender, T NewValue, bool& AbortChange)>;
using TBeforeDeviceTypeChange = TBeforeChange<TDeviceTypes>;

class TPropDevice : public TPropVexoNotifications,
                    public TCatalogueDevice,
                    public TStoredElementReads {
 public:
  explicit TPropDevice(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropDevice, TPropVexoNotifications,
      (TDeviceModel, Model),
      (TDeviceTypes, Device_Type, custom),
      (int, Device_Address, custom_set),
      (QString, Serial_Number),
      (QString, Message_Line_1),
      (QString, Message_Line_2),
      (int, Coder1),
      (int, Coder2),
      (int, Coder3),
      (int, Coder4),
      (QString, Byte_Pool),
      (TDeviceTypes, Operation, custom),
      (TNoYes, AltOperation))
  // clang-format on
  QUENBY_DECLARES_META(TPropDevice)

  // ---- Public values, relayed under their keys ----
  // How the text an owner answers for an integer becomes the value when it is no number.
  enum class TNumberRule { KeepOld, Zero, Raise };

#define QUENBY_DEVICE_INT(Name, Rule)                                                    \
  int Name() {                                                                           \
    return asksNoOne() ? f##Name : readInt(QStringLiteral(#Name), f##Name, TNumberRule::Rule); \
  }                                                                                      \
  void set##Name(int value) {                                                       \
    f##Name = value;                                                                \
    if (relays()) relay(QStringLiteral(#Name), QString::number(value));             \
  }
  QUENBY_DEVICE_INT(Card_Address, KeepOld)
  QUENBY_DEVICE_INT(Short_Address, KeepOld)
  QUENBY_DEVICE_INT(Family_Type, KeepOld)
  QUENBY_DEVICE_INT(Hardware_Type, KeepOld)
  QUENBY_DEVICE_INT(Personality, KeepOld)
  QUENBY_DEVICE_INT(Input_Type, KeepOld)
  QUENBY_DEVICE_INT(Input_2_Type, KeepOld)
  QUENBY_DEVICE_INT(Input_3_Type, KeepOld)
  QUENBY_DEVICE_INT(Trouble_Type, KeepOld)
  QUENBY_DEVICE_INT(Alt_Input_Type, KeepOld)
  QUENBY_DEVICE_INT(Alt_Input_3_Type, KeepOld)
  QUENBY_DEVICE_INT(Alt_Personality, KeepOld)
  QUENBY_DEVICE_INT(Mod_Timers, KeepOld)
  QUENBY_DEVICE_INT(Next_Address, KeepOld)
  QUENBY_DEVICE_INT(Level, KeepOld)
  QUENBY_DEVICE_INT(M_Link_Id, KeepOld)
  QUENBY_DEVICE_INT(Node_Type, KeepOld)
  QUENBY_DEVICE_INT(Dirty, KeepOld)
  QUENBY_DEVICE_INT(CoLifeTime, KeepOld)
  QUENBY_DEVICE_INT(DevTypeListID, Zero)
  QUENBY_DEVICE_INT(DependentAddress, Zero)
  QUENBY_DEVICE_INT(NumberAddresses, Zero)
  QUENBY_DEVICE_INT(PanelModelID, Zero)
  QUENBY_DEVICE_INT(ModelID, Zero)
  QUENBY_DEVICE_INT(Parent_Address, Raise)
  QUENBY_DEVICE_INT(Child_Address, Raise)
  QUENBY_DEVICE_INT(Start_Address, Raise)
  QUENBY_DEVICE_INT(Mapping_Message_Counter, Raise)
  QUENBY_DEVICE_INT(Response_Current, Raise)
  QUENBY_DEVICE_INT(Daily_Retries, Raise)
  QUENBY_DEVICE_INT(Hourly_Retries, Raise)
#undef QUENBY_DEVICE_INT

  // Raise when the owner's text is no number.
  quint32 Internal_Trouble_Bits() { return readBits(QStringLiteral("Internal_Trouble_Bits"), fInternal_Trouble_Bits); }
  void setInternal_Trouble_Bits(quint32 value);
  quint32 State_Bits() { return readBits(QStringLiteral("State_Bits"), fState_Bits); }
  void setState_Bits(quint32 value);

  // Days since 30 December 1899, written and read with "." as decimal point whatever the
  // user's locale; raise when the owner's text is no number.
  double Production_Date() { return readDate(QStringLiteral("Production_Date"), fProduction_Date); }
  void setProduction_Date(double value);
  double Maintenance_Date() { return readDate(QStringLiteral("Maintenance_Date"), fMaintenance_Date); }
  void setMaintenance_Date(double value);

  // "No" / "Yes"; a text that is neither raises.
#define QUENBY_DEVICE_NOYES(Name, Key)                              \
  TNoYes Name() { return asksNoOne() ? f##Name : readNoYes(QStringLiteral(Key), f##Name); } \
  void set##Name(TNoYes value) { writeNoYes(QStringLiteral(Key), f##Name, value); }
  QUENBY_DEVICE_NOYES(Mapped, "Mapped")
  QUENBY_DEVICE_NOYES(Verified, "Verified")
  QUENBY_DEVICE_NOYES(Balanced, "Balanced")
  QUENBY_DEVICE_NOYES(Communicating, "Communicating")
  QUENBY_DEVICE_NOYES(Programmed, "Programmed")
  QUENBY_DEVICE_NOYES(Eol_Anchor, "EOL_Anchor")
#undef QUENBY_DEVICE_NOYES

  // "TRUE" / "FALSE"; any text other than "TRUE" (in any case) reads false. An input shows
  // its Coder1 row.
  bool IsInput();
  void setIsInput(bool value) override;
  bool IsOutput() { return GetIsOutput(); }
  void setIsOutput(bool value) override;
  virtual bool GetIsOutput();

  // ---- Plain public members ----
  int LoopNum = 0;  // stored only: the loop is part of every relay
  int Group = 0;
  TNoYes RevWire = TNoYes::No;
  TNoYes NotStable = TNoYes::No;
  int OrigAddr = 0;  // the device address before the last change of Device_Address
  // Values as the device holds them, nothing read from the owner: a read that would store the
  // value held (and, for the address, replace the address it holds by itself) changes nothing,
  // and need not be made.
  TDeviceTypes HeldDevice_Type() const { return fDevice_Type; }
  int HeldDevice_Address() const { return fDevice_Address; }
  TDeviceModel HeldModel() const { return fModel; }
  const QString& HeldSerial_Number() const { return fSerial_Number; }
  int HeldShort_Address() const { return fShort_Address; }
  int HeldChild_Address() const { return fChild_Address; }
  TNoYes HeldCommunicating() const { return fCommunicating; }
  int HeldDirty() const { return fDirty; }
  // True when the device's Dirty value is 1; writing stores Dirty 1 or 0.
  bool Reconciled() { return Dirty() == 1; }
  void setReconciled(bool value) { setDirty(value ? 1 : 0); }
  // The device type is one of the latched output types.
  bool IsLatchedOutput();

  // ---- Events ----
  TOnGetDetector OnGetDetector;
  TOnGetModule OnGetModule;
  TOnSetDetector OnSetDetector;
  TOnSetModule OnSetModule;
  TOnDuplicateSerialNumber OnDuplicateSerialNumber;
  TBeforeDeviceTypeChange OnBeforeDeviceTypeChange;
  // Wire every event notification of the device to the owner: each gets the device's loop,
  // address and its own position, then the handler. Notifications not made yet get them when
  // they are made.
  void setOnGetNotification(const TGetProperty& handler);
  void setOnSetNotification(const TSetProperty& handler);
  // Both at once: the address is read from the owner once, not once for each handler.
  void setNotificationHandlers(const TGetProperty& getter, const TSetProperty& setter);

  // ---- Relays ----
  // Final: the device's own reads (askOwner) rely on asking no one when no handler is set.
  bool FireGetProperty(const QString& propName, QString& value) final;
  void FireSetProperty(const QString& propName) override;
  // Where its panel reads its values from (a look over them all at once): the element and the
  // attribute its panel reads the property relayed as `relay` from.
  TStoredElementReads* StoredElementReads() override { return this; }
  const XmlElement* StoredValueElement();
  TStoredValueAttribute StoredValueAttribute(const QString& relay);
  const XmlElement* StoredValueElement(TPropBase&) override { return StoredValueElement(); }
  const void* StoredValueSource(TPropBase&) override;
  TStoredValueAttribute StoredValueAttribute(TPropBase&, const QString& relay) override {
    return StoredValueAttribute(relay);
  }

  // ---- Operations ----
  bool IsDetector() const override;
  // A module says it is one, as a detector does: asked of every device of a loop map, often.
  virtual bool IsModule() const;
  bool IsDuplicate(const QString& propName, const QString& value) override;
  bool IsDuplicateSerialNumber(const QString& SerialNumber);
  // The serial number starts with the family written with two digits, or is all zeros.
  bool ValidateSerialNumber();
  // The published property has different values in this device and aProp.
  bool IsDiff(TPropDevice& aProp, const QString& aPropName);
  QString PropValue(const QString& aPropName);
  QString PropValueDesc(const QString& aPropName);
  void Clone(TPropBase& aProp) override;
  QString HelpFileName(const QString& aPropName) const override;
  // A detector whose base is Relay or Sounder.
  bool IsRelaySounder();
  static int CalcStartAddressForDual(int iDeviceAddress, int iParentAddress, int iChildAddress);
  // For the smoke-heat, verified smoke and supervisory types the second input set (the
  // secondary zone) is emptied.
  void RemoveCorrelationIN2DeviceType(TDeviceTypes NewValue);
  void RemoveSecondaryZoneDeviceType(TDeviceTypes NewValue);
  // The bytes from the stream's position to its end, two upper-case hexadecimal digits each.
  static QString ReadBytePoolFromStream(QIODevice& S);
  // Writes the device's Byte_Pool into the stream, one byte per two hexadecimal digits.
  void WriteBytePoolToStream(QIODevice& S);
  virtual void DeviceTypeChanged(TDeviceTypes OldType, TDeviceTypes NewType);

  // ---- Installed and configured ----
  // Hands what was found installed (this device) over to the configured device Expected;
  // nothing without one.
  virtual void AcceptActual(TPropDevice* Expected);
  // The panel's database version (0 when it is no number or there is no panel).
  int DatabaseVersion();

  TPropBase& PropObject() override { return *this; }
  TKeys ReadKeys() override;

 protected:
  void DefaultNotificationsMade() override;

  // Runs a getter's read relay with a before-change event detached, so a value read back
  // from the owner never asks it.
  template <typename T>
  void readDetached(TBeforeChange<T>& event, const QString& propName) {
    if (!event) {
      // Nothing to detach (every device read from its catalogue model): the slot ends empty,
      // as putting the empty event back leaves it.
      struct Clear {
        TBeforeChange<T>& slot;
        ~Clear() { slot = nullptr; }
      } clear{event};
      BeforePropertyRead(propName);
      return;
    }
    TBeforeChange<T> detached = std::exchange(event, nullptr);
    struct Reattach {
      TBeforeChange<T>& slot;
      TBeforeChange<T>& handler;
      ~Reattach() { slot = std::move(handler); }
    } reattach{event, detached};
    BeforePropertyRead(propName);
  }
  // False when the event aborted the change.
  template <typename T>
  bool allowChange(const TBeforeChange<T>& event, T newValue) {
    bool abort = false;
    if (event) event(this, newValue, abort);
    return !abort;
  }

 private:
  // Gives every notification the device's loop, address and the notification's position.
  void placeNotifications();
  // The handlers the notifications get, kept for those not made yet.
  bool fNotificationsWired = false;
  TGetProperty fNotificationGetter;
  TSetProperty fNotificationSetter;
  void setType(TDeviceTypes& field, TDeviceTypes value, const QString& propName);
  bool askOwner(const QString& key, QString& text);
  // Whether a write handler listens: the text of a value is made only for one (a device is
  // built from its catalogue model by some forty writes before the panel binds it).
  bool relays() const { return IsDetector() ? bool(OnSetDetector) : bool(OnSetModule); }
  // Without either read handler a read asks no one: answered without building the question
  // (a device built from its catalogue model reads some forty of its values).
  bool asksNoOne() const { return !OnGetDetector && !OnGetModule; }
  bool relaysAnything() const override;
  // Shows the Coder1 row of an input, hides it otherwise.
  void showCoder(bool shown);
  void relay(const QString& key, const QString& text);
  int readInt(const QString& key, int& field, TNumberRule rule);
  quint32 readBits(const QString& key, quint32& field);
  double readDate(const QString& key, double& field);
  TNoYes readNoYes(const QString& key, TNoYes& field);
  void writeNoYes(const QString& key, TNoYes& field, TNoYes value);

  int fCard_Address = 0, fShort_Address = 0, fFamily_Type = 0, fHardware_Type = 0,
      fPersonality = 0, fInput_Type = 0, fInput_2_Type = 0, fInput_3_Type = 0,
      fTrouble_Type = 0, fAlt_Input_Type = 0, fAlt_Input_3_Type = 0, fAlt_Personality = 0,
      fMod_Timers = 0, fNext_Address = 0, fLevel = 0, fM_Link_Id = 0, fNode_Type = 0,
      fDirty = 0, fCoLifeTime = 0, fDevTypeListID = 0, fDependentAddress = 0,
      fNumberAddresses = 0, fPanelModelID = 0, fModelID = 0, fParent_Address = 0,
      fChild_Address = 0, fStart_Address = 0, fMapping_Message_Counter = 0,
      fResponse_Current = 0, fDaily_Retries = 0, fHourly_Retries = 0;
  quint32 fInternal_Trouble_Bits = 0, fState_Bits = 0;
  double fProduction_Date = 0, fMaintenance_Date = 0;
  TNoYes fMapped = TNoYes::No, fVerified = TNoYes::No, fBalanced = TNoYes::No,
         fCommunicating = TNoYes::No, fProgrammed = TNoYes::No, fEol_Anchor = TNoYes::No;

 protected:
  bool fIsInput = false;
  bool fIsOutput = false;
};

// The binding of the element the device reads its properties from, where it reads them from
// its panel's document; nullptr otherwise.
const XmlElement* StoredBinding(TPropDevice& device);

// Makes the catalogue's devices: detectors and modules.
class TPropDeviceFactory : public TCatalogueDeviceFactory {
 public:
  TCatalogueDevice* CreateDevice(bool detector, QObject* owner) override;
};

// The check digit of a serial number, from its first nine characters: digits at odd places
// (first, third, ...) weigh 3, the others 1, and the digit brings the sum up to a multiple of
// ten. A character that is no digit counts 0; a text shorter than nine characters gives 0.
int SerialCheckDigit(const QString& S);

// Smoke types that report as supervisory, alone or with a CO part.
bool IsSupervisorySmokeType(TDeviceTypes DeviceType);
// Verified smoke, alone or with a CO part.
bool IsVerifiedSmokeType(TDeviceTypes DeviceType);
// A photo-heat device reporting a verified-smoke type to a panel whose database predates the
// rule that forbids configuring it so.
bool IsRestrictedVerifiedSmoke(int DatabaseVersion, TDeviceModel Model, TDeviceTypes DeviceType);
