/*
 * Describes the rows of the off-premise defaults, hiding the correlation, user-key and byte-pool
 * ones, and starts the object from the off-premise default notifications that the constructor
 * hands to the base.
 */
#include "model/properties/vexo/propvexooffpremisedefaults.h"

#include "model/properties/propmeta.h"
#include "model/properties/vexo/defaultnotifications.h"

// clang-format off
QUENBY_PROPERTY_META(TPropVexoOffPremiseDefaults, meta) {
  meta.Hide({"Correlation_IN1", "Correlation_IN2", "Correlation_OUT", "Trouble_Correlation",
             "Pre_Alarm_Correlation", "User_Key", "User_Key_Type", "User_Key_Function",
             "Byte_Pool"});
  // Three characters are just enough for the largest value allowed, 255.
  meta.Rows({
      {.name = "Swinger_Shut_Down", .caption = "Swinger Shut Down", .maxLength = 3,
       .minValue = 0, .maxValue = 255,
       .rangeMessage = "Swinger shut down value must be between %d and %d"},
  });
}
// clang-format on

TPropVexoOffPremiseDefaults::TPropVexoOffPremiseDefaults(QObject* owner)
    : TPropVexoNotifications(owner, OffPremiseDefaultNotifications()) {
  HelpPrefix = QStringLiteral("OffPremiseDefaults");
}
