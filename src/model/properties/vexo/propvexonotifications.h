#pragma once

// An addressable-panel item with membership and a list of event notifications, one per event
// the item can raise. The list owns its notifications.
//
// An item class with default notifications hands their table to the constructor; they are
// created before the rest of the item's constructor runs, while no owner event is assigned,
// so their values stay in the notifications' own fields and are what is shown when the
// document holds none. An item that asks for it (a device: a large panel holds thousands, most
// never looked at; a panel's zones and correlation groups: every open makes hundreds) gets its
// defaults made when the list is first asked for instead, and hears of it through
// DefaultNotificationsMade; its owner wires them through WireNotifications.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/proprelation.h"

// One default notification: the event's English name, its Contact ID code and its IP
// accounts. Every default is shown on the LCD and printer, goes to telephone account 1 and
// has no coder digits.
struct TDefaultNotification {
  const char* event;
  const char* cid;
  const char* ipAccount;
};

class TPropVexoNotifications : public TPropRelation {
 public:
  explicit TPropVexoNotifications(QObject* owner = nullptr,
                                  std::span<const TDefaultNotification> defaults = {},
                                  bool makeDefaultsWhenAsked = false);
  ~TPropVexoNotifications() override;

  // Appends a notification; the list owns it from now on. Returns it.
  TPropNotification* AddEventNotification(std::unique_ptr<TPropNotification> Notification);
  // The notification at 1-based position EventID; raises QuenbyError outside
  // 1..Event_Notification_Count.
  TPropNotification* GetEventNotification(int EventID) const;
  int Event_Notification_Count() const {
    return static_cast<int>(fNotifications.size() + fDefaultsToMake.size() + fPlainToMake);
  }
  const std::vector<std::unique_ptr<TPropNotification>>& Event_Notifications() const {
    makeDefaults();
    return fNotifications;
  }
  // Whether the list's notifications exist (an item making its defaults when asked has none
  // until then).
  bool NotificationsMade() const { return fDefaultsToMake.empty() && fPlainToMake == 0; }
  // Appends `count` notifications with no values of their own (a system event: the document
  // holds them all), made after the defaults when the list is first asked for.
  void AddEventNotificationsWhenAsked(int count);
  // Gives every notification the item's new address as its parent number (a device that
  // moved).
  void ChangeEventNotificationAddress(int aDeviceAddr);
  // How each notification is wired to the owner, given it and its 1-based place: those already
  // made are wired now, those made when first asked for as they are made.
  using TNotificationWiring = std::function<void(TPropNotification*, int)>;
  void WireNotifications(TNotificationWiring wiring);

 protected:
  void CreateDefaultNotifications(std::span<const TDefaultNotification> defaults);
  // The defaults made when first asked for were just made, the last ones of the list.
  virtual void DefaultNotificationsMade() {}

 private:
  // Makes the defaults still to be made (asked for through a const accessor: the list is
  // the same whenever it is made).
  void makeDefaults() const {
    if (!NotificationsMade()) const_cast<TPropVexoNotifications*>(this)->makeDefaultsNow();
  }
  void makeDefaultsNow();

  std::vector<std::unique_ptr<TPropNotification>> fNotifications;
  std::span<const TDefaultNotification> fDefaultsToMake;
  int fPlainToMake = 0;         // notifications with no defaults, made after those
  TNotificationWiring fWiring;  // for the notifications still to be made
};
