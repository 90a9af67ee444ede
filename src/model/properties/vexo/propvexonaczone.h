#pragma once

#include "model/properties/vexo/numberedrelay.h"
#include "model/properties/vexo/propvexonotifications.h"

// A notification-appliance circuit of an addressable panel, relayed by its number ZoneNum. Its
// Description is the circuit's name as the panel file keeps it (and the status file shows); it
// is no row of the inspector.
class TPropVexoNACZone : public TPropVexoNotifications {
 public:
  explicit TPropVexoNACZone(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoNACZone, TPropVexoNotifications,
      (QString, Description),
      (TVexoNACType, NAC_Type),
      (TClassType, NAC_Class),
      (QString, Message_Line_1),
      (QString, Message_Line_2),
      (QString, Byte_Pool))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoNACZone)

  QUENBY_NUMBERED_RELAY(ZoneNum, OnGetNACZone, TGetNACZoneProperty, OnSetNACZone,
                        TSetNACZoneProperty)
};
