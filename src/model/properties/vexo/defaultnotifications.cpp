/*
 * Supplies default event notifications in two ways. Fixed tables hold the events of zones, NACs,
 * correlations, off-premise connections and devices, handed out as spans. For one device type, the
 * code first picks a kind and a CID, fills a plain text record from the kind's row, then replaces
 * the row's CID with the type's own. Zone types go the same way through a representative device
 * type, and the second element of a multi-criteria device adjusts the finished record. Separate
 * functions then copy the result into a TPropNotification, so a record must be filled before it is
 * written.
 */
#include "model/properties/vexo/defaultnotifications.h"

#include <iterator>

#include "foundation/common/panelvalues.h"

namespace {

// The tables name IP accounts as a list, while TEventNotificationRec carries them as a decimal bit
// mask: "255" has all eight bits set, "0" none.
constexpr const char* kAllIPAccounts = "1,2,3,4,5,6,7,8";

constexpr TDefaultNotification kZone[] = {
    {"Active", "570", kAllIPAccounts},       {"Trouble", "570", kAllIPAccounts},
    {"Disable", "570", kAllIPAccounts},      {"Pre Alarm", "570", kAllIPAccounts},
    {"Alarm Verify", "570", kAllIPAccounts}, {"Maintenance Alert", "570", kAllIPAccounts},
    {"Test", "604", kAllIPAccounts},
};

// A NAC's trouble goes to no IP account.
constexpr TDefaultNotification kNAC[] = {
    {"Disable", "570", kAllIPAccounts},
    {"Test", "604", kAllIPAccounts},
    {"Trouble", "570", ""},
};

constexpr TDefaultNotification kCorrelation[] = {
    {"Disable", "570", kAllIPAccounts},
};

constexpr TDefaultNotification kOffPremise[] = {
    {"Alarm", "570", kAllIPAccounts},       {"Alarm Verify", "604", kAllIPAccounts},
    {"Disable", "570", kAllIPAccounts},     {"Maintenance", "570", kAllIPAccounts},
    {"Monitor", "570", kAllIPAccounts},     {"Pre Alarm", "570", kAllIPAccounts},
    {"Supervisory", "570", kAllIPAccounts}, {"Test", "570", kAllIPAccounts},
    {"Trouble", "570", kAllIPAccounts},
};

// Alphabetical; a panel that serves a device keeps its events in its own order.
constexpr TDefaultNotification kDevice[] = {
    {"Active", "110", kAllIPAccounts},  {"Active3", "200", kAllIPAccounts},
    {"Alarm Verify", "118", kAllIPAccounts}, {"Disable", "500", kAllIPAccounts},
    {"Maintenance Alert", "393", kAllIPAccounts}, {"Pre Alarm", "118", kAllIPAccounts},
    {"Test", "614", kAllIPAccounts},    {"Trouble", "373", kAllIPAccounts},
};

}  // namespace

// The spans view constant arrays of static storage, so they stay valid for the whole run and the
// caller frees nothing.
std::span<const TDefaultNotification> ZoneDefaultNotifications() { return kZone; }
std::span<const TDefaultNotification> NACDefaultNotifications() { return kNAC; }
std::span<const TDefaultNotification> CorrelationDefaultNotifications() { return kCorrelation; }
std::span<const TDefaultNotification> OffPremiseDefaultNotifications() { return kOffPremise; }
std::span<const TDefaultNotification> DeviceDefaultNotifications() { return kDevice; }

namespace {

struct TKindCodes {
  const char* CID;
  const char* Act42;
  const char* Res42;
  bool Unreported;  // no telephone account and no IP account
};

// Indexed by Kind, so the position of a row is its meaning: typeDefault refers to rows 0, 4, 6 and
// 8 by number. Equal rows such as 1 and 5 cannot be merged without shifting the later ones.
constexpr TKindCodes kKinds[] = {
    {"110", "10", "E0", false}, {"118", "40", "E0", true},  {"570", "80", "90", false},
    {"393", "70", "70", false}, {"140", "50", "E0", true},  {"118", "40", "E0", true},
    {"200", "30", "E0", false}, {"614", "00", "00", false}, {"373", "70", "F0", false},
    {"200", "00", "00", true},
};

// Kind selects the Act42 and Res42 codes and the accounts; CID then replaces that of the kind's
// row. Type 105 takes "10" and "E0" from row 0 but reports "162" instead of "110".
struct TTypeDefault {
  int Kind;
  const char* CID;
  bool Silent = false;  // neither printed nor shown
};

bool inRange(int Value, int First, int Last) { return Value >= First && Value <= Last; }

// No type number satisfies two of these tests, so their order does not matter now; an overlapping
// range added later would go to the earlier test.
TTypeDefault typeDefault(int t) {
  if (t == 0 || inRange(t, 22, 27) || t == 77) return {0, "110"};
  if (inRange(t, 4, 6) || t == 30 || inRange(t, 110, 119) || inRange(t, 142, 146))
    return {0, "111"};
  if (t == 1 || t == 13 || t == 14 || t == 31 || t == 130 || t == 131) return {0, "113"};
  if (t == 7 || t == 8 || t == 29 || inRange(t, 102, 104) || inRange(t, 120, 129))
    return {0, "114"};
  if (t == 12 || t == 28) return {0, "115"};
  if (t == 9) return {0, "116"};
  if (t == 105) return {0, "162"};
  if (t == 2 || t == 10 || t == 11 || t == 15 || t == 16 || t == 32 || t == 33 || t == 106 ||
      t == 107 || inRange(t, 132, 141))
    return {6, "200"};
  if (t == 3 || t == 17 || t == 34 || inRange(t, 40, 43) || t == 78 || t == 86 || t == 87 ||
      t == 108 || t == 109)
    return {4, "140"};
  if (t == 18) return {4, "305", true};
  if (t == 19) return {4, "601", true};
  if (t == 20) return {4, "328", true};
  if (t == 21) return {4, "301"};
  // Unlisted numbers, negative ones included, end here and are still reported, printed and shown.
  return {8, "373"};
}

// How the second element of a multi-criteria device reports.
enum class TSecondElement { SmokeAlarm, COAlarm, Monitor, Supervisory, Off };

// Types outside 102 to 146 have no second element here, and neither do 130 and 131 inside that
// range.
TSecondElement secondElement(int t) {
  switch (t) {
    case 102:
      return TSecondElement::SmokeAlarm;
    case 105: case 110: case 115: case 124: case 125: case 132: case 137: case 142:
      return TSecondElement::COAlarm;
    case 108: case 109: case 111: case 112: case 116: case 117: case 126: case 127: case 128:
    case 129: case 135: case 136: case 140: case 141: case 145: case 146:
      return TSecondElement::Monitor;
    case 103: case 104: case 106: case 107: case 113: case 114: case 118: case 119: case 120:
    case 121: case 122: case 123: case 133: case 134: case 138: case 139: case 143: case 144:
      return TSecondElement::Supervisory;
    default:
      return TSecondElement::Off;
  }
}

}  // namespace

void DefaultNotificationForKind(int Kind, TEventNotificationRec& Rec) {
  // The whole record is overwritten first, so nothing of its earlier content survives. A Kind
  // outside the table leaves these values: reported to all accounts, with an empty CID and "00"
  // codes.
  Rec = TEventNotificationRec{"Account_1", "255", "Yes", "Yes", "", "00", "00"};
  if (Kind < 0 || Kind >= static_cast<int>(std::size(kKinds))) return;
  const TKindCodes& codes = kKinds[Kind];
  Rec.CID = codes.CID;
  Rec.Act42 = codes.Act42;
  Rec.Res42 = codes.Res42;
  if (codes.Unreported) {
    Rec.Account = "None";
    Rec.IPAccount = "0";
  }
}

// The CID and the silent flags must follow the call for the kind, which resets every field. Type
// 18 gets "50", "E0" and no accounts from row 4, then CID "305" in place of "140", and "No" for
// printer and LCD.
void DefaultNotificationForDeviceType(int DeviceType, TEventNotificationRec& Rec) {
  const TTypeDefault def = typeDefault(DeviceType);
  DefaultNotificationForKind(def.Kind, Rec);
  Rec.CID = def.CID;
  if (def.Silent) {
    Rec.Printer = "No";
    Rec.LCD = "No";
  }
}

void DefaultNotificationForZoneType(TVexoZoneType ZoneType, TEventNotificationRec& Rec) {
  switch (ZoneType) {
    case TVexoZoneType::szAlarm:
      return DefaultNotificationForDeviceType(0, Rec);
    case TVexoZoneType::szMonitor:
      return DefaultNotificationForDeviceType(3, Rec);
    case TVexoZoneType::szWaterFlow:
      return DefaultNotificationForDeviceType(1, Rec);
    default:
      return DefaultNotificationForDeviceType(2, Rec);
  }
}

// Starts from the type's ordinary default and changes only CID and IPAccount. Type 111 begins with
// CID "111" and IPAccount "255" and ends with "140" and "0", while Account stays "Account_1".
void SecondElementNotification(int DeviceType, TEventNotificationRec& Rec) {
  DefaultNotificationForDeviceType(DeviceType, Rec);
  const auto reportTo = [&Rec](const char* CID, bool Reported) {
    Rec.IPAccount = Reported ? "255" : "0";
    Rec.CID = CID;
  };
  switch (secondElement(DeviceType)) {
    case TSecondElement::SmokeAlarm:
      return reportTo("111", true);
    case TSecondElement::COAlarm:
      return reportTo("162", true);
    case TSecondElement::Monitor:
      return reportTo("140", false);
    case TSecondElement::Supervisory:
      return reportTo("200", true);
    // IPAccount keeps the value of the kind here, "255" for type 0, so it cannot tell a caller
    // that the element is off.
    case TSecondElement::Off:
      Rec.CID = "0";
      return;
  }
}

void WriteDefaultNotification(const TEventNotificationRec& Rec, TPropNotification& Notification) {
  Notification.SetPropValue(QStringLiteral("Printer"), QString::fromLatin1(Rec.Printer));
  Notification.SetPropValue(QStringLiteral("LCD"), QString::fromLatin1(Rec.LCD));
  // The prefix turns the record's text into the enumerator name: "Account_1" becomes
  // "atAccount_1", "None" becomes "atNone".
  Notification.SetPropValue(QStringLiteral("Telco_Account"),
                            QStringLiteral("at") + QString::fromLatin1(Rec.Account));
  Notification.setCID(QString::fromLatin1(Rec.CID));
  bool ok = false;
  const int bits = QString::fromLatin1(Rec.IPAccount).toInt(&ok);
  // Text that is not a number selects no account.
  Notification.setIP_Account(IPAccountBitsToStr(static_cast<uint8_t>(ok ? bits : 0)));
}

// Rec is output only and is filled even when the element is off; it then holds CID "0" while the
// notification gets "000".
void ApplyDefaultNotification(int DeviceType, TPropNotification& Notification,
                              TEventNotificationRec& Rec) {
  SecondElementNotification(DeviceType, Rec);
  const TSecondElement element = secondElement(DeviceType);
  if (element == TSecondElement::Off) {
    Notification.setCID(QStringLiteral("000"));
    Notification.setTelco_Account(TVexoAccountType::atNone);
    Notification.setIP_Account(QStringLiteral("None"));
    Notification.setPrinter(TNoYes::No);
    return;
  }
  // IPAccount decides both the telephone and the IP accounts; Rec.Account is not consulted, since
  // it can still read "Account_1" for a monitor element.
  const bool reported = Rec.IPAccount == "255";
  Notification.setPrinter(Rec.Printer == "Yes" ? TNoYes::Yes : TNoYes::No);
  Notification.setCID(QString::fromLatin1(Rec.CID));
  Notification.setTelco_Account(reported ? TVexoAccountType::atAccount_1
                                         : TVexoAccountType::atNone);
  // For the CO alarm and monitor elements the notification keeps the LCD setting it already had.
  if (element == TSecondElement::SmokeAlarm || element == TSecondElement::Supervisory)
    Notification.setLCD(TNoYes::Yes);
  Notification.setIP_Account(IPAccountBitsToStr(reported ? 255 : 0));
}

// The activation models count as inputs. Each module is listed once per series, so a new one needs
// both its Tarn and its Drosk value.
bool IsMultiPointInputModel(TDeviceModel Model) {
  return Model == TDeviceModel::Tarn_RZI_IPT || Model == TDeviceModel::Tarn_RZI_ACT ||
         Model == TDeviceModel::Drosk_RZI_IPT || Model == TDeviceModel::Drosk_RZI_ACT;
}

bool IsMultiPointOutputModel(TDeviceModel Model) {
  return Model == TDeviceModel::Tarn_RZI_NAC || Model == TDeviceModel::Tarn_RZI_OPT ||
         Model == TDeviceModel::Drosk_RZI_NAC || Model == TDeviceModel::Drosk_RZI_OPT;
}

bool IsMultiPointModel(TDeviceModel Model) {
  return IsMultiPointInputModel(Model) || IsMultiPointOutputModel(Model);
}
