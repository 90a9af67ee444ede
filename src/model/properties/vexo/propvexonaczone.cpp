/*
 * Sets up the rows of a notification circuit. Its default notifications are made during
 * construction, since the base constructor is not asked to postpone them.
 */
#include "model/properties/vexo/propvexonaczone.h"

#include "model/properties/propmeta.h"
#include "model/properties/vexo/defaultnotifications.h"

// clang-format off
QUENBY_PROPERTY_META(TPropVexoNACZone, meta) {
  meta.Hide({"User_Key", "User_Key_Type", "User_Key_Function", "Byte_Pool", "Description"});
  meta.Rows({
      {.name = "NAC_Type", .caption = "NAC Type"},
      {.name = "Message_Line_1", .maxLength = 20},
      {.name = "Message_Line_2", .maxLength = 20},
  });
  meta.Sort({"NAC_Type"});
}
// clang-format on

TPropVexoNACZone::TPropVexoNACZone(QObject* owner)
    : TPropVexoNotifications(owner, NACDefaultNotifications()) {
  // Has to follow the base constructor, which sets the prefix to Notification_.
  HelpPrefix = QStringLiteral("NACs_");
}
