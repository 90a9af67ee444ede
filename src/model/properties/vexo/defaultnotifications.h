#pragma once

// The notifications a new zone, NAC, correlation group and the off-premises defaults start
// with, in list order.

#include <span>

#include "model/properties/vexo/propvexonotifications.h"

std::span<const TDefaultNotification> ZoneDefaultNotifications();
std::span<const TDefaultNotification> NACDefaultNotifications();
std::span<const TDefaultNotification> CorrelationDefaultNotifications();
std::span<const TDefaultNotification> OffPremiseDefaultNotifications();
// A new device's notifications, in alphabetical order of their events.
std::span<const TDefaultNotification> DeviceDefaultNotifications();
