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

}  // namespace

std::span<const TDefaultNotification> ZoneDefaultNotifications() { return kZone; }
std::span<const TDefaultNotification> NACDefaultNotifications() { return kNAC; }
std::span<const TDefaultNotification> CorrelationDefaultNotifications() { return kCorrelation; }
std::span<const TDefaultNotification> OffPremiseDefaultNotifications() { return kOffPremise; }
