/*
 * Builds a correlation group whose default notifications are made only when their list is first
 * asked for.
 */
#include "model/properties/vexo/propvexocorrelation.h"

#include "model/properties/vexo/defaultnotifications.h"

QUENBY_PROPERTY_META(TPropVexoCorrelation, meta) {}

TPropVexoCorrelation::TPropVexoCorrelation(QObject* owner)
    : TPropVexoNotifications(owner, CorrelationDefaultNotifications(), true) {}
