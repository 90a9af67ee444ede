#pragma once

#include "model/properties/vexo/numberedrelay.h"
#include "model/properties/vexo/propvexonotifications.h"

// A system event of an addressable panel, relayed by its number EventID. It has no default
// notifications: the owner adds one per notification the document holds.
class TPropVexoEvent : public TPropVexoNotifications {
 public:
  explicit TPropVexoEvent(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoEvent, TPropVexoNotifications,
      (QString, Event),
      (QString, ID),
      (QString, Description),
      (QString, Byte_Pool))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoEvent)

  QUENBY_NUMBERED_RELAY(EventID, OnGetEvent, TGetSystemEventProperty, OnSetEvent,
                        TSetSystemEventProperty)
  // The row Event opens the page of the event itself ("<event name>_Event").
  QString HelpFileName(const QString& aPropName) const override;
};
