#include "model/properties/vexo/propvexocorrelation.h"

#include "model/properties/vexo/defaultnotifications.h"

TPropVexoCorrelation::TPropVexoCorrelation(QObject* owner)
    : TPropVexoNotifications(owner, CorrelationDefaultNotifications()) {}
