/*
 * Fills in the starting state of the panel, contact and banner settings objects: where their help
 * topics lie, their default values, and the captions, editors, length limits and flags of their
 * rows. The banner also has hand-written accessors, which funnel through one read helper and one
 * write helper. Both helpers set LCDNum before they call the base hooks, because the numbered
 * relay identifies the display line by that shared field.
 */
#include "model/properties/conv/proppanel.h"

#include "model/properties/propmeta.h"

TPropPanel::TPropPanel(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Brell_CONV\\");
  HelpPrefix = QStringLiteral("Panel_");
  // The defaults go straight into the fields, not through the setters, so constructing a panel
  // relays nothing to an owner.
  fModel = TPanelType::Brell302;
  fVersion = QStringLiteral("1");
  fDialer_Version = QStringLiteral("1");
  fRevision_Level = QStringLiteral("1");
  fMarketplace = TCountry::US;
  fDaylight_Saving_Time = TNoYes::Yes;
  fAuto_Signal_Silence = TAutoSignalSilence::asOff;
  fAux_Power_Reset = TNoYes::No;
  fReset_Inhibit = TResetInhibit::ssOff;
  fDialer_Model = TDialerModel::BrellDACT;
}

// clang-format off
QUENBY_PROPERTY_META(TPropPanel, meta) {
  // Passcode has equal minimum and maximum lengths, so exactly 7 characters fit. The Panel_Name
  // message says "less than 33", which is the same bound as maxLength 32.
  meta.Rows({
      {.name = "Model", .disabled = true},
      {.name = "Panel_Name", .caption = "Panel Name", .editor = TBaseType::btName, .maxLength = 32,
       .lengthMessage = "Panel name must be less than 33 characters"},
      {.name = "Version", .disabled = true},
      {.name = "Dialer_Version", .disabled = true},
      {.name = "Revision_Level", .disabled = true},
      {.name = "Daylight_Saving_Time", .hidden = true},
      {.name = "Start_Date", .editor = TBaseType::btDate, .disabled = true},
      {.name = "Last_Modified", .editor = TBaseType::btDate, .disabled = true},
      {.name = "Passcode", .minLength = 7, .maxLength = 7,
       .lengthMessage = "Access code must be 7 digits long"},
      {.name = "Old_Passcode", .hidden = true},
  });
}
// clang-format on

TPropPanelContact::TPropPanelContact(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("COMMON\\");
  HelpPrefix = QStringLiteral("Panel_Contact_");
  fCountry = TCountry::US;
}

// clang-format off
QUENBY_PROPERTY_META(TPropPanelContact, meta) {
  // Comment has no length limit and uses the memo editor. Country has no row here; its default
  // comes from the constructor.
  meta.Rows({
      {.name = "Contact_Name", .maxLength = 32},
      {.name = "Address_Line_1", .maxLength = 32},
      {.name = "Address_Line_2", .maxLength = 32},
      {.name = "City", .maxLength = 32},
      {.name = "State", .caption = "State/Province", .maxLength = 32},
      {.name = "Postal_Code", .maxLength = 10},
      {.name = "Phone", .maxLength = 32},
      {.name = "Fax", .maxLength = 32},
      {.name = "E_Mail_Address", .caption = "E-Mail Address", .maxLength = 32},
      {.name = "Comment", .editor = TBaseType::btMemo},
  });
}
// clang-format on

TPropBanner::TPropBanner(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Brell_CONV\\");
  HelpPrefix = QStringLiteral("BANNER_");
}

QUENBY_PROPERTY_META(TPropBanner, meta) {
  meta.Rows({{.name = "Line_1", .maxLength = 16}, {.name = "Line_2", .maxLength = 16}});
}

QString TPropBanner::readLine(int line, const QString& name, const QString& field) {
  // LCDNum must be set before the hook runs, or the request would go out with the number of the
  // line used last. The field parameter refers to the member itself, so a text stored there during
  // the hook is what gets returned.
  LCDNum = line;
  BeforePropertyRead(name);
  return field;
}

void TPropBanner::writeLine(int line, const QString& name, QString& field, const QString& value) {
  LCDNum = line;
  // The new text is stored before the hook, so whatever the hook relays from the object is already
  // current. OnUpdateLCD comes last and is given the field, not the value argument; it may be left
  // unset.
  field = value;
  AfterPropertyWrite(name);
  if (OnUpdateLCD) OnUpdateLCD(line, field);
}

// Number, relayed name and field must belong to the same line in each of these four accessors,
// since the helpers do not check that they match.
QString TPropBanner::Line_1() { return readLine(1, Relay::Line_1(), fLine_1); }
QString TPropBanner::Line_2() { return readLine(2, Relay::Line_2(), fLine_2); }
void TPropBanner::setLine_1(QString value) { writeLine(1, Relay::Line_1(), fLine_1, value); }
void TPropBanner::setLine_2(QString value) { writeLine(2, Relay::Line_2(), fLine_2, value); }

TPropKorrBanner::TPropKorrBanner(QObject* owner) : TPropBanner(owner) {
  // The base constructor has already run, so this replaces its folder while the "BANNER_" prefix
  // stays.
  HelpFolder = QStringLiteral("Brell_PLUS\\");
}
