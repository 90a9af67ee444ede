#include "model/properties/vexo/defaultnotifications.h"

namespace {

constexpr const char* kAllIPAccounts = "1,2,3,4,5,6,7,8";

constexpr TDefaultNotification kZone[] = {
    {"Active", "570", kAllIPAccounts},       {"Trouble", "570", kAllIPAccounts},
    {"Disable", "570", kAllIPAccounts},      {"Pre Alarm", "570", kAllIPAccounts},
    {"Alarm Verify", "570", kAllIPAccounts}, {"Maintenance Alert", "570", kAllIPAccounts},
    {"Test", "604", kAllIPAccounts},
};

// A NAC's trouble goes to no IP account.
constexpr TDefaultNotification kNAC[] = {
    {"Disable", "570", kAllIPAccounts},
    {"Test", "604", kAllIPAccounts},
    {"Trouble", "570", ""},
};

constexpr TDefaultNotification kCorrelation[] = {
    {"Disable", "570", kAllIPAccounts},
};

constexpr TDefaultNotification kOffPremise[] = {
    {"Alarm", "570", kAllIPAccounts},       {"Alarm Verify", "604", kAllIPAccounts},
    {"Disable", "570", kAllIPAccounts},     {"Maintenance", "570", kAllIPAccounts},
    {"Monitor", "570", kAllIPAccounts},     {"Pre Alarm", "570", kAllIPAccounts},
    {"Supervisory", "570", kAllIPAccounts}, {"Test", "570", kAllIPAccounts},
    {"Trouble", "570", kAllIPAccounts},
};

// Alphabetical; a panel that serves a device keeps its events in its own order.
constexpr TDefaultNotification kDevice[] = {
    {"Active", "110", kAllIPAccounts},  {"Active3", "200", kAllIPAccounts},
    {"Alarm Verify", "118", kAllIPAccounts}, {"Disable", "500", kAllIPAccounts},
    {"Maintenance Alert", "393", kAllIPAccounts}, {"Pre Alarm", "118", kAllIPAccounts},
    {"Test", "614", kAllIPAccounts},    {"Trouble", "373", kAllIPAccounts},
};

}  // namespace

std::span<const TDefaultNotification> ZoneDefaultNotifications() { return kZone; }
std::span<const TDefaultNotification> NACDefaultNotifications() { return kNAC; }
std::span<const TDefaultNotification> CorrelationDefaultNotifications() { return kCorrelation; }
std::span<const TDefaultNotification> OffPremiseDefaultNotifications() { return kOffPremise; }
std::span<const TDefaultNotification> DeviceDefaultNotifications() { return kDevice; }
