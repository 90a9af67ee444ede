/*
 * Describes how a notification's settings are edited, fills in the defaults of a new one and keeps
 * a warning mark per setting. Defaults go through the setters when a handler is attached,
 * otherwise straight into the fields with a single relay at the end.
 */
#include "model/properties/vexo/propnotification.h"

#include "model/properties/propmeta.h"

// clang-format off
QUENBY_PROPERTY_META(TPropNotification, meta) {
  meta.Rows({
      {.name = "LCD", .hidden = true},
      {.name = "Coder1", .caption = "Coder", .editor = TBaseType::btCoder, .hidden = true},
      {.name = "CID", .editor = TBaseType::btCID, .minLength = 3, .maxLength = 3},
      {.name = "IP_Account", .editor = TBaseType::btIPAddress},
      {.name = "Event", .disabled = true},
      {.name = "Coder2", .hidden = true},
      {.name = "Coder3", .hidden = true},
      {.name = "Coder4", .hidden = true},
  });
}
// clang-format on

TPropNotification::TPropNotification(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Vexo\\");
  HelpPrefix = QStringLiteral("Event_");
}

void TPropNotification::TakeDefaults(const QString& event, const QString& cid,
                                     const QString& ipAccount) {
  // Both branches must store the same values, so a default added to one belongs in the other too.
  if (OnSetProperty || OnUpdate) {
    setEvent(event);
    setLCD(TNoYes::Yes);
    setPrinter(TNoYes::Yes);
    setTelco_Account(TVexoAccountType::atAccount_1);
    setCID(cid);
    setIP_Account(ipAccount);
    return;
  }
  fEvent = event;
  fLCD = TNoYes::Yes;
  fPrinter = TNoYes::Yes;
  fTelco_Account = TVexoAccountType::atAccount_1;
  fCID = cid;
  fIP_Account = ipAccount;
  // Names IP_Account because it is the last field stored above.
  AfterPropertyWrite(Relay::IP_Account());
}

// A mark for noEventType is dropped, so GetWarning needs no special case; at() throws for a value
// beyond the five slots.
void TPropNotification::SetWarning(TNotificationProp Name, bool Value) {
  if (Name != TNotificationProp::noEventType) fWarnings.at(static_cast<size_t>(Name)) = Value;
}

bool TPropNotification::GetWarning(TNotificationProp Name) const {
  return fWarnings.at(static_cast<size_t>(Name));
}
