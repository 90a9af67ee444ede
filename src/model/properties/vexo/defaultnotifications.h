#pragma once

// The notifications a new zone, NAC, correlation group and the off-premises defaults start
// with, in list order.

#include <QByteArray>
#include <span>

#include "model/properties/deviceenums.h"
#include "model/properties/propenums.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propvexonotifications.h"

std::span<const TDefaultNotification> ZoneDefaultNotifications();
std::span<const TDefaultNotification> NACDefaultNotifications();
std::span<const TDefaultNotification> CorrelationDefaultNotifications();
std::span<const TDefaultNotification> OffPremiseDefaultNotifications();
// A new device's notifications, in alphabetical order of their events.
std::span<const TDefaultNotification> DeviceDefaultNotifications();

// The factory settings of one event notification. The texts are stored as the panel document
// keeps them: Account names a TVexoAccountType value without its "at" prefix, IPAccount is the
// decimal bit mask of the IP accounts (bit 7 is account 1), Act42 and Res42 are two upper-case
// hexadecimal digits.
struct TEventNotificationRec {
  QByteArray Account;
  QByteArray IPAccount;
  QByteArray Printer;
  QByteArray LCD;
  QByteArray CID;
  QByteArray Act42;
  QByteArray Res42;
  int Coder1 = 0;
  int Coder2 = 0;
  int Coder3 = 0;
  int Coder4 = 0;

  bool operator==(const TEventNotificationRec&) const = default;
};

// The notification kinds 0..9; any other kind gives the base record.
void DefaultNotificationForKind(int Kind, TEventNotificationRec& Rec);
// The settings of notification 1 ("Active") of a device of the given TDeviceTypes value.
void DefaultNotificationForDeviceType(int DeviceType, TEventNotificationRec& Rec);
// The settings of notification 1 of a zone of the given type.
void DefaultNotificationForZoneType(TVexoZoneType ZoneType, TEventNotificationRec& Rec);
// Writes the record's printer, LCD, telephone account ("at" + Account), CID and IP accounts
// into the notification.
void WriteDefaultNotification(const TEventNotificationRec& Rec, TPropNotification& Notification);
// The settings of a device's second-element notification ("Active3"), as
// ApplyDefaultNotification leaves them in Rec, without a notification to write them into.
void SecondElementNotification(int DeviceType, TEventNotificationRec& Rec);
// Writes the settings of a device's second-element notification ("Active3") into Notification;
// Rec leaves with the device type's defaults and the IP accounts and CID the notification got.
void ApplyDefaultNotification(int DeviceType, TPropNotification& Notification,
                              TEventNotificationRec& Rec);

// The multi-point module models: an input block of 16 addresses followed by an output pair.
bool IsMultiPointModel(TDeviceModel Model);
bool IsMultiPointInputModel(TDeviceModel Model);
bool IsMultiPointOutputModel(TDeviceModel Model);
