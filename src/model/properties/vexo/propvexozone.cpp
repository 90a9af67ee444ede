/*
 * Describes a zone's rows, with two message lines of up to 20 characters and four coder numbers,
 * and starts the object from the zone default notifications.
 */
#include "model/properties/vexo/propvexozone.h"

#include "model/properties/propmeta.h"
#include "model/properties/vexo/defaultnotifications.h"

namespace {
constexpr const char* kCoderMessage = "Value must be between %d and %d";
}

// clang-format off
QUENBY_PROPERTY_META(TPropVexoZone, meta) {
  // Each coder number is checked by itself against 0 to 99, so two characters are enough; 100
  // would break both limits.
  meta.Rows({
      {.name = "ZoneName", .caption = "Zone Name"},
      {.name = "Message_Line_1", .maxLength = 20},
      {.name = "Message_Line_2", .maxLength = 20},
      {.name = "Coder1", .maxLength = 2, .minValue = 0, .maxValue = 99, .rangeMessage = kCoderMessage},
      {.name = "Coder2", .maxLength = 2, .minValue = 0, .maxValue = 99, .rangeMessage = kCoderMessage},
      {.name = "Coder3", .maxLength = 2, .minValue = 0, .maxValue = 99, .rangeMessage = kCoderMessage},
      {.name = "Coder4", .maxLength = 2, .minValue = 0, .maxValue = 99, .rangeMessage = kCoderMessage},
  });
}
// clang-format on

TPropVexoZone::TPropVexoZone(QObject* owner)
    : TPropVexoNotifications(owner, ZoneDefaultNotifications(), true) {
  HelpPrefix = QStringLiteral("Zone");
}
