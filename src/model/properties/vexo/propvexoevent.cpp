/*
 * Sets up the rows of a system event and picks its help page. The row Event is shown but disabled,
 * and its page depends on the event's name; other rows use the base class's lookup.
 */
#include "model/properties/vexo/propvexoevent.h"

#include "model/properties/propmeta.h"

QUENBY_PROPERTY_META(TPropVexoEvent, meta) {
  meta.Hide({"User_Key", "User_Key_Type", "User_Key_Function"});
  meta.Rows({
      {.name = "Event", .disabled = true},
      {.name = "ID", .hidden = true},
      {.name = "Description", .hidden = true},
      {.name = "Byte_Pool", .hidden = true},
  });
}

TPropVexoEvent::TPropVexoEvent(QObject* owner) : TPropVexoNotifications(owner) {
  // Replaces the prefix Notification_ set by the base constructor.
  HelpPrefix = QStringLiteral("Event_");
  fByte_Pool = QString(96, QLatin1Char('0'));
}

QString TPropVexoEvent::HelpFileName(const QString& aPropName) const {
  if (aPropName.compare(Relay::Event(), Qt::CaseInsensitive) != 0)
    return TPropVexoNotifications::HelpFileName(aPropName);
  // The event's name is read as any other value, through the owner.
  const QString eventName = const_cast<TPropVexoEvent*>(this)->Event();
  // For an event named Trouble the base class is asked for Trouble_Event, as if that were the
  // property's name.
  return TPropVexoNotifications::HelpFileName(eventName + QStringLiteral("_Event"));
}
