#pragma once

#include "model/properties/vexo/propvexonotifications.h"

// A software zone of an addressable panel. It relays through the base events; ZoneNum tells
// the owner which zone it is.
class TPropVexoZone : public TPropVexoNotifications {
 public:
  explicit TPropVexoZone(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoZone, TPropVexoNotifications,
      (QString, ZoneName),
      (TVexoZoneType, Zone_Type),
      (QString, Message_Line_1),
      (QString, Message_Line_2),
      (int, Coder1),
      (int, Coder2),
      (int, Coder3),
      (int, Coder4),
      (QString, Byte_Pool))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoZone)

  int ZoneNum = 0;
};
