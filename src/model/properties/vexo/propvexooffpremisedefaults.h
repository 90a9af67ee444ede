#pragma once

#include "model/properties/vexo/propvexonotifications.h"

// How an addressable panel reports to the off-premises accounts by default: the swinger
// shut-down count and the notifications of every reportable event kind.
class TPropVexoOffPremiseDefaults : public TPropVexoNotifications {
 public:
  explicit TPropVexoOffPremiseDefaults(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoOffPremiseDefaults, TPropVexoNotifications,
      (int, Swinger_Shut_Down),
      (QString, Byte_Pool))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoOffPremiseDefaults)
};
