#pragma once

#include "model/properties/vexo/numberedrelay.h"

// The rows and relays that the zone and event classes of both conventional families declare
// alike; where a value set differs the family names its own.
#define QUENBY_CONV_IDC_ZONE_ROWS(ZoneType)                                                \
  (QString, Description), (ZoneType, Zone_Type), (TClassType, IDC_Class),                  \
      (TAccountType, Act_Reporting), (TAccountType, Trbl_Reporting), (TNoYes, NAC_Zone_1), \
      (TNoYes, NAC_Zone_2), (TNoYes, NAC_Zone_3), (TNoYes, NAC_Zone_4)
// `output` and `nacClass` are whole rows: (type, Output_Type[, mode]), (type, NAC_Class[, mode]).
#define QUENBY_CONV_NAC_ZONE_ROWS(output, nacClass) \
  (QString, Description), output, nacClass, (TAccountType, Trbl_Reporting), (TNoYes, Silenceable)
#define QUENBY_CONV_IDC_ZONE_RELAY                                                \
  QUENBY_NUMBERED_RELAY(ZoneNum, OnGetIDCZone, TGetIDCZoneProperty, OnSetIDCZone, \
                        TSetIDCZoneProperty)
#define QUENBY_CONV_NAC_ZONE_RELAY                                                \
  QUENBY_NUMBERED_RELAY(ZoneNum, OnGetNACZone, TGetNACZoneProperty, OnSetNACZone, \
                        TSetNACZoneProperty)
#define QUENBY_CONV_IDC_EVENT_RELAY                                                  \
  QUENBY_NUMBERED_RELAY(EventID, OnGetIDCEvent, TGetIDCEventProperty, OnSetIDCEvent, \
                        TSetIDCEventProperty)

// A system event: the family's IDC event with a reporting account, relayed through its own
// events.
#define QUENBY_CONV_SYSTEM_EVENT_CLASS(Class, IDCEvent)                              \
  class Class : public IDCEvent {                                                    \
   public:                                                                           \
    explicit Class(QObject* owner = nullptr);                                        \
    QUENBY_PROPERTIES(Class, IDCEvent, (TAccountType, Account))                      \
    QUENBY_DECLARES_META(Class)                                                      \
    QUENBY_NUMBERED_RELAY_EVENTS(EventID, OnGetSystemEvent, TGetSystemEventProperty, \
                                 OnSetSystemEvent, TSetSystemEventProperty)          \
  };
// A NAC event: the family's IDC event relayed through its own events.
#define QUENBY_CONV_NAC_EVENT_CLASS(Class, IDCEvent)                                          \
  class Class : public IDCEvent {                                                             \
   public:                                                                                    \
    explicit Class(QObject* owner = nullptr);                                                 \
    QUENBY_PROPERTIES(Class, IDCEvent)                                                        \
    QUENBY_DECLARES_META(Class)                                                               \
    QUENBY_NUMBERED_RELAY_EVENTS(EventID, OnGetNACEvent, TGetNACEventProperty, OnSetNACEvent, \
                                 TSetNACEventProperty)                                        \
  };

// One initiating-device circuit of a Brell panel, relayed by ZoneNum.
class TPropIDCZone : public TPropBase {
 public:
  explicit TPropIDCZone(QObject* owner = nullptr);

  QUENBY_PROPERTIES(TPropIDCZone, TPropBase, QUENBY_CONV_IDC_ZONE_ROWS(TZoneType))
  QUENBY_DECLARES_META(TPropIDCZone)
  QUENBY_CONV_IDC_ZONE_RELAY
};

// One notification-appliance circuit of a Brell panel, relayed by ZoneNum.
class TPropNACZone : public TPropBase {
 public:
  explicit TPropNACZone(QObject* owner = nullptr);

  QUENBY_PROPERTIES(TPropNACZone, TPropBase,
                    QUENBY_CONV_NAC_ZONE_ROWS((TOutputType, Output_Type), (TClassType, NAC_Class)))
  QUENBY_DECLARES_META(TPropNACZone)
  QUENBY_CONV_NAC_ZONE_RELAY
};

// A NAC zone whose class is fixed.
class TPropNAC3Zone : public TPropNACZone {
 public:
  explicit TPropNAC3Zone(QObject* owner = nullptr);

  QUENBY_PROPERTIES(TPropNAC3Zone, TPropNACZone)
  QUENBY_DECLARES_META(TPropNAC3Zone)
};

// The help address of a topic in the object's help folder, after its help prefix.
QString ConvHelpAddress(const TPropBase& object, const QString& topic);
// The help address of an event row: the `Event` row's topic is the event's name (read through
// the read relay) followed by "_Event"; with dropUnderscore a leading "_" of the property name
// is dropped first.
QString ConvEventHelpFileName(TPropBase& event, const QString& propName, bool dropUnderscore);

// The reporting codes of one IDC event of a Brell panel, relayed by EventID.
class TPropIDCEvent : public TPropBase {
 public:
  explicit TPropIDCEvent(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropIDCEvent, TPropBase,
      (QString, Event),
      (QString, CID),
      (QString, _42_Event_Digit_1),
      (QString, _42_Event_Digit_2))
  // clang-format on
  QUENBY_DECLARES_META(TPropIDCEvent)
  QUENBY_CONV_IDC_EVENT_RELAY

  QString HelpFileName(const QString& propName) const override;
};

QUENBY_CONV_SYSTEM_EVENT_CLASS(TPropSystemEvent, TPropIDCEvent)
QUENBY_CONV_NAC_EVENT_CLASS(TPropNACEvent, TPropIDCEvent)

// The first 4/2 digit of the restore reports of IDC, NAC and system events.
class TPropRestoreEvent : public TPropBase {
 public:
  explicit TPropRestoreEvent(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropRestoreEvent, TPropBase,
      (QString, Event),
      (QString, NAC_42_Restore_First_Digit),
      (QString, IDC_42_Restore_First_Digit),
      (QString, System_42_Restore_First_Digit))
  // clang-format on
  QUENBY_DECLARES_META(TPropRestoreEvent)
  QUENBY_NUMBERED_RELAY(EventID, OnGetRestoreEvent, TGetRestoreEventProperty, OnSetRestoreEvent,
                        TSetRestoreEventProperty)

  QString HelpFileName(const QString& propName) const override;
};
