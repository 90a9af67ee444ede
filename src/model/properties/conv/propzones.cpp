/*
 * Gives the zone and event property objects of the conventional panels their starting values, row
 * limits and help addresses. Constructors store the defaults directly in the fields; a derived
 * class runs its base constructor first and then replaces only what differs. The metadata blocks
 * set editors, captions and length limits by property name, so those names must match the declared
 * rows. Help requests end in ConvHelpAddress, which reads the folder and prefix that the
 * constructors left in the object.
 */
#include "model/properties/conv/propzones.h"

#include "foundation/files/vexofiles.h"
#include "model/properties/propmeta.h"

namespace {
constexpr const char* kCIDMessage = "CID must have a length of 3 digits";
constexpr const char* kDigit1Message = "4/2 event digit 1 must have a length of 1 digit";
constexpr const char* kDigit2Message = "4/2 Event digit 2 must have a length of 1 digit";
}  // namespace

TPropIDCZone::TPropIDCZone(QObject* owner) : TPropBase(owner) {
  // ConvHelpAddress joins folder, prefix and topic without adding separators, so the folder has to
  // end in its own backslash and the prefix in its underscore.
  HelpFolder = QStringLiteral("Brell_CONV\\");
  HelpPrefix = QStringLiteral("IDCs_");
  fDescription = QStringLiteral("Description");
  fZone_Type = TZoneType::Alarm_unverified;
  fIDC_Class = TClassType::B;
  fAct_Reporting = TAccountType::Account_1;
  fTrbl_Reporting = TAccountType::Account_1;
}

QUENBY_PROPERTY_META(TPropIDCZone, meta) {
  meta.Rows({{.name = "Description", .maxLength = 16, .emptyIsValue = true}});
}

TPropNACZone::TPropNACZone(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Brell_CONV\\");
  HelpPrefix = QStringLiteral("NACs_");
  fDescription = QStringLiteral("Description");
  fOutput_Type = TOutputType::Sorvane_with_Horn_Silence;
  fNAC_Class = TClassType::B;
  fTrbl_Reporting = TAccountType::Account_1;
  fSilenceable = TNoYes::Yes;
}

QUENBY_PROPERTY_META(TPropNACZone, meta) {
  meta.Rows({{.name = "Description", .maxLength = 16, .emptyIsValue = true}});
}

// The base constructor supplies everything, including the class B value that the disabled
// NAC_Class row starts with and the "NACs_" help prefix.
TPropNAC3Zone::TPropNAC3Zone(QObject* owner) : TPropNACZone(owner) {}

QUENBY_PROPERTY_META(TPropNAC3Zone, meta) { meta.Rows({{.name = "NAC_Class", .disabled = true}}); }

// For a TPropIDCZone and the topic "Zone_Type" the result is "its:", the embedded topic root, then
// "Brell_CONV\IDCs_Zone_Type.HTM".
QString ConvHelpAddress(const TPropBase& object, const QString& topic) {
  return QStringLiteral("its:") + VexoFiles().EmbbedTopic() + object.HelpFolder +
         object.HelpPrefix + topic + QStringLiteral(".HTM");
}

// With dropUnderscore, "_42_Event_Digit_1" becomes the topic "42_Event_Digit_1". For the row
// "Event" of an object whose event reads "Alarm", the topic is "Alarm_Event". The object is taken
// non-const because its event name is read through GetPropValue.
QString ConvEventHelpFileName(TPropBase& event, const QString& propName, bool dropUnderscore) {
  QString name = propName;
  if (dropUnderscore && name.startsWith(QLatin1Char('_'))) name.remove(0, 1);
  if (name == QStringLiteral("Event")) {
    name = event.GetPropValue(QStringLiteral("Event")) + QStringLiteral("_") + name;
  }
  return ConvHelpAddress(event, name);
}

TPropIDCEvent::TPropIDCEvent(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Brell_CONV\\");
  HelpPrefix = QStringLiteral("Event_IDC_");
  fCID = QStringLiteral("110");
  f_42_Event_Digit_1 = QStringLiteral("1");
  f_42_Event_Digit_2 = QStringLiteral("2");
}

// clang-format off
QUENBY_PROPERTY_META(TPropIDCEvent, meta) {
  // Equal minimum and maximum lengths demand exactly that many characters. The digit rows start
  // with an underscore because a C++ identifier cannot start with a digit; the caption shows the
  // readable form.
  meta.Rows({
      {.name = "Event", .disabled = true},
      {.name = "CID", .editor = TBaseType::btCID, .minLength = 3, .maxLength = 3,
       .lengthMessage = kCIDMessage},
      {.name = "_42_Event_Digit_1", .caption = "4/2 Event Digit 1", .editor = TBaseType::btHex,
       .minLength = 1, .maxLength = 1, .lengthMessage = kDigit1Message},
      {.name = "_42_Event_Digit_2", .caption = "4/2 Event Digit 2", .editor = TBaseType::btZone,
       .minLength = 1, .maxLength = 1, .lengthMessage = kDigit2Message},
  });
}
// clang-format on

QString TPropIDCEvent::HelpFileName(const QString& propName) const {
  // The cast bridges this const override and the non-const reference the helper takes. System and
  // NAC events inherit this method and differ only through their HelpPrefix.
  return ConvEventHelpFileName(const_cast<TPropIDCEvent&>(*this), propName, true);
}

TPropSystemEvent::TPropSystemEvent(QObject* owner) : TPropIDCEvent(owner) {
  HelpPrefix = QStringLiteral("Event_System_");
  // The two-character code is the panel's own default, although the editor asks for three.
  fCID = QStringLiteral("31");
  // These replace the digits 1 and 2 that the IDC event constructor has just stored; the help
  // folder set there stays.
  f_42_Event_Digit_1 = QStringLiteral("6");
  f_42_Event_Digit_2 = QStringLiteral("9");
  fAccount = TAccountType::Account_1;
}

QUENBY_PROPERTY_META(TPropSystemEvent, meta) {}

// Only the help prefix changes; the code 110 and the digits 1 and 2 stay as the IDC event set
// them.
TPropNACEvent::TPropNACEvent(QObject* owner) : TPropIDCEvent(owner) {
  HelpPrefix = QStringLiteral("Event_NAC_");
}

QUENBY_PROPERTY_META(TPropNACEvent, meta) {}

TPropRestoreEvent::TPropRestoreEvent(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Brell_CONV\\");
  HelpPrefix = QStringLiteral("Event_Restore_");
  fNAC_42_Restore_First_Digit = QStringLiteral("D");
  fIDC_42_Restore_First_Digit = QStringLiteral("E");
  fSystem_42_Restore_First_Digit = QStringLiteral("D");
}

// clang-format off
QUENBY_PROPERTY_META(TPropRestoreEvent, meta) {
  meta.Rows({
      {.name = "Event", .disabled = true},
      {.name = "NAC_42_Restore_First_Digit", .caption = "NAC 4/2 Restore Digit 1",
       .editor = TBaseType::btHex, .minLength = 1, .maxLength = 1},
      {.name = "IDC_42_Restore_First_Digit", .caption = "IDC 4/2 Restore Digit 1",
       .editor = TBaseType::btHex, .minLength = 1, .maxLength = 1},
      {.name = "System_42_Restore_First_Digit", .caption = "System 4/2 Restore Digit 1",
       .editor = TBaseType::btHex, .minLength = 1, .maxLength = 1},
  });
}
// clang-format on

QString TPropRestoreEvent::HelpFileName(const QString& propName) const {
  // The event name is not read here, so the Event row asks for the same "Event_Restore_Event.HTM"
  // page whatever event the object holds.
  return ConvHelpAddress(*this, propName);
}
