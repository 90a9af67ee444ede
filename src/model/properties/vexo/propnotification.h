#pragma once

// One notification of one event of an addressable-panel item: where the event is announced
// (LCD, printer, telephone and IP accounts) and under which Contact ID code. The owner finds
// the notification's place in the panel document by LoopNum, ParentNum and NotificationNum.

#include <array>

#include "model/properties/propbase.h"

class TPropNotification : public TPropBase {
 public:
  explicit TPropNotification(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropNotification, TPropBase,
      (QString, Event),
      (TNoYes, LCD),
      (TNoYes, Printer),
      (TVexoAccountType, Telco_Account),
      (QString, IP_Account),
      (QString, CID),
      (int, Coder1),
      (int, Coder2),
      (int, Coder3),
      (int, Coder4))
  // clang-format on
  QUENBY_DECLARES_META(TPropNotification)

  // Stores the defaults of a new notification (shown on the LCD and printer, telephone account
  // 1) as the setters store them, in their order. With no one listening to the writes yet, as
  // for every notification just made, each write but the last tells nothing, so only the last
  // runs the write relay.
  void TakeDefaults(const QString& event, const QString& cid, const QString& ipAccount);

  // Warning marks of the settings an editor flags; noEventType carries none.
  void SetWarning(TNotificationProp Name, bool Value);
  bool GetWarning(TNotificationProp Name) const;

  // The loop of the parent device (devices only, else 0).
  int LoopNum = 0;
  // The number of the parent item: device address, or zone, NAC, event or annunciator number.
  int ParentNum = 0;
  // The 1-based position of this notification in its parent's list.
  int NotificationNum = 0;

 private:
  // Indexed by TNotificationProp; the slot of noEventType stays false.
  std::array<bool, 5> fWarnings{};
};
