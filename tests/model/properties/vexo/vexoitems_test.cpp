/*
 * Checks the property objects for zones, NACs, correlation groups, events, annunciators, printers,
 * off-premises defaults and user keys. The first tests drive the notification list through its
 * shared base class, covering its default entries, the wiring callback and one-based access; the
 * rest cover each kind's rows, limits, display texts and relaying. A recording owner or a local
 * callback plays the document: it logs the reads and writes it receives and answers with values a
 * test has stored. Results are mostly compared as whole string lists, so an extra, missing or
 * reordered call or entry fails along with a wrong value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/frenchmodule.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexooffpremisedefaults.h"
#include "model/properties/vexo/propvexoprinter.h"
#include "model/properties/vexo/propvexozone.h"
#include "model/properties/vexo/vexofakes.h"

namespace {

// Event name, CID and IP accounts of each notification, in list order.
QStringList describe(const TPropVexoNotifications& item) {
  QStringList rows;
  for (const auto& notification : item.Event_Notifications()) {
    rows.append(notification->Event() + '|' + notification->CID() + '|' +
                notification->IP_Account());
  }
  return rows;
}

TEST(DefaultNotifications, EachItemKindStartsWithItsOwnList) {
  // Begins with the separator so it can follow a CID directly: "Test|604" + all gives
  // "Test|604|1,2,3,4,5,6,7,8". The NAC's Trouble entry ends in a bare separator instead, which
  // stands for an empty account list.
  const QString all = "|1,2,3,4,5,6,7,8";
  struct Case {
    const char* kind;
    // A factory rather than a ready object, so each row builds a fresh item and the loop can hold
    // every kind through the same base pointer.
    std::function<std::unique_ptr<TPropVexoNotifications>()> make;
    QStringList expected;
  };
  const Case cases[] = {
      {"zone",
       [] { return std::make_unique<TPropVexoZone>(); },
       {"Active|570" + all, "Trouble|570" + all, "Disable|570" + all, "Pre Alarm|570" + all,
        "Alarm Verify|570" + all, "Maintenance Alert|570" + all, "Test|604" + all}},
      {"NAC",
       [] { return std::make_unique<TPropVexoNACZone>(); },
       {"Disable|570" + all, "Test|604" + all, "Trouble|570|"}},
      {"correlation",
       [] { return std::make_unique<TPropVexoCorrelation>(); },
       {"Disable|570" + all}},
      {"off-premises",
       [] { return std::make_unique<TPropVexoOffPremiseDefaults>(); },
       {"Alarm|570" + all, "Alarm Verify|604" + all, "Disable|570" + all, "Maintenance|570" + all,
        "Monitor|570" + all, "Pre Alarm|570" + all, "Supervisory|570" + all, "Test|570" + all,
        "Trouble|570" + all}},
      {"event", [] { return std::make_unique<TPropVexoEvent>(); }, {}},
      {"annunciator", [] { return std::make_unique<TPropVexoAnnunciator>(); }, {}},
      {"printer", [] { return std::make_unique<TPropVexoPrinter>(); }, {}},
  };
  for (const Case& c : cases) {
    const auto item = c.make();
    EXPECT_EQ(describe(*item), c.expected) << c.kind;
    // Runs no rounds for the event, annunciator and printer, whose expected lists are empty; for
    // them the comparison above is the whole check.
    for (const auto& notification : item->Event_Notifications()) {
      EXPECT_EQ(notification->LCD(), TNoYes::Yes);
      EXPECT_EQ(notification->Printer(), TNoYes::Yes);
      EXPECT_EQ(notification->Telco_Account(), TVexoAccountType::atAccount_1);
      // The four coders are summed, so a non-zero value in any single one of them shows up in one
      // check.
      EXPECT_EQ(notification->Coder1() + notification->Coder2() + notification->Coder3() +
                    notification->Coder4(),
                0);
      EXPECT_EQ(notification->parent(), item.get()) << c.kind;
      EXPECT_EQ(notification->CurPropName, "IP_Account") << c.kind;  // the last default written
    }
  }
}

// An owner wires each notification at its place whether the item made its defaults at once
// (NAC zones), makes them when first asked (zones, correlation groups, the notifications of a
// system event), or was asked before the owner wired it; a notification added later is the
// owner's to wire.
TEST(DefaultNotifications, EachNotificationIsWiredAtItsPlaceWhenMadeOrAtOnce) {
  // Builds the callback an owner would pass: it stamps the position on the notification and logs
  // "position event". It holds a reference to the caller's list, and an item may keep the callback
  // until its defaults are made, so that list has to stay alive for as long as the item can still
  // be asked.
  const auto wiring = [](QStringList& wired) {
    return [&wired](TPropNotification* notification, int position) {
      notification->NotificationNum = position;
      wired.append(QStringLiteral("%1 %2").arg(position).arg(notification->Event()));
    };
  };
  const struct {
    const char* kind;
    std::function<std::unique_ptr<TPropVexoNotifications>()> make;
  } kinds[] = {
      {"zone", [] { return std::make_unique<TPropVexoZone>(); }},
      {"correlation", [] { return std::make_unique<TPropVexoCorrelation>(); }},
      {"NAC", [] { return std::make_unique<TPropVexoNACZone>(); }},
      {"event with three notifications in its document",
       [] {
         auto event = std::make_unique<TPropVexoEvent>();
         // A plain event starts with no notifications, so it is told to make three on demand.
         // Without this call the count below would be 0 and the assertion on it would end the
         // test.
         event->AddEventNotificationsWhenAsked(3);
         return event;
       }},
  };
  // Three fresh items are built per kind, because asking for the list or wiring it changes the
  // state of an item and would spoil the next scenario.
  for (const auto& k : kinds) {
    // Asked first, then wired: the reference.
    const auto asked = k.make();
    // Uses the same format and the same one-based positions as the wiring callback, so the two
    // lists compare directly. For a NAC it holds "1 Disable", "2 Test", "3 Trouble".
    QStringList expected;
    // Asking for the count makes the defaults where they are still pending. An empty list must
    // stop the test here, since the comparisons between empty lists further down would then hold
    // without proving anything.
    ASSERT_GT(asked->Event_Notification_Count(), 0) << k.kind;
    for (int position = 1; position <= asked->Event_Notification_Count(); ++position)
      expected.append(
          QStringLiteral("%1 %2").arg(position).arg(asked->GetEventNotification(position)->Event()));
    QStringList wiredAfter;
    // The list already exists at this point, so the callback has to run for every entry during
    // this call; no later request would trigger it.
    asked->WireNotifications(wiring(wiredAfter));
    EXPECT_EQ(wiredAfter, expected) << k.kind;

    // Wired first: nothing more is wired when the list is asked for again.
    const auto wiredFirst = k.make();
    QStringList wiredBefore;
    wiredFirst->WireNotifications(wiring(wiredBefore));
    EXPECT_EQ(wiredFirst->Event_Notification_Count(), expected.size()) << k.kind;
    EXPECT_EQ(describe(*wiredFirst), describe(*asked)) << k.kind;
    // Compared only after the count and describe() have asked for the list, because a kind that
    // makes its defaults late has wired nothing before that. Several requests have gone by, so
    // wiring on each request would show as repeated entries.
    EXPECT_EQ(wiredBefore, expected) << k.kind;
    for (int position = 1; position <= wiredFirst->Event_Notification_Count(); ++position)
      EXPECT_EQ(wiredFirst->GetEventNotification(position)->NotificationNum, position) << k.kind;

    // A notification added to a list not made yet comes after the defaults, unwired.
    const auto added = k.make();
    QStringList wiredWithAdded;
    added->WireNotifications(wiring(wiredWithAdded));
    // Ownership passes to the item, and the returned pointer is how the test still reaches the
    // notification. Adding has to make the pending defaults first: for a NAC the new one then
    // lands at position 4, while the log keeps its three entries.
    TPropNotification* extra = added->AddEventNotification(std::make_unique<TPropNotification>());
    EXPECT_EQ(wiredWithAdded, expected) << k.kind;
    EXPECT_EQ(added->Event_Notification_Count(), expected.size() + 1) << k.kind;
    EXPECT_EQ(added->GetEventNotification(added->Event_Notification_Count()), extra) << k.kind;
    // Wired positions start at 1, so 0 shows that the callback never touched this notification.
    EXPECT_EQ(extra->NotificationNum, 0) << k.kind;
  }
}

// A notification that an owner already listens to hears every default written, in order.
TEST(DefaultNotifications, AnOwnerListeningHearsEveryDefault) {
  TPropNotification notification;
  RecordingOwner document;
  notification.ConnectOwner(&document);
  QStringList updates;
  notification.OnUpdate = [&updates](TPropBase*, const QString& name) {
    updates.append(name);
    return true;
  };
  notification.TakeDefaults("Test", "604", "1,2");
  // The write order is not the argument order: CID is the second argument but is written fifth,
  // after the fixed values for LCD, Printer and Telco_Account. IP_Account comes last, which is
  // what leaves its name in CurPropName.
  const QStringList written = {"Event=Test", "LCD=Yes",  "Printer=Yes", "Telco_Account=atAccount_1",
                               "CID=604",    "IP_Account=1,2"};
  EXPECT_EQ(document.writes, written);
  EXPECT_EQ(updates.size(), written.size());
  EXPECT_EQ(notification.CurPropName, "IP_Account");
  EXPECT_EQ(notification.Event(), "Test");
}

TEST(DefaultNotifications, DefaultsShowWhenTheDocumentHoldsNothing) {
  TPropVexoZone zone;
  RecordingOwner document;
  // The seventh default of a zone is Test, the one entry with CID 604. The defaults are made by
  // this call, before the owner is connected, so they never reach the document and its store stays
  // empty.
  TPropNotification* test = zone.GetEventNotification(7);
  test->ConnectOwner(&document);
  EXPECT_EQ(test->CID(), "604");
  EXPECT_EQ(test->IP_Account(), "1,2,3,4,5,6,7,8");
  document.stored["CID"] = "611";
  EXPECT_EQ(test->CID(), "611");
  // Every getter call asks the document, even when it has no value to give and the default is
  // returned. That is why CID appears twice, and why the value stored in between was seen on the
  // second read.
  EXPECT_EQ(document.reads, QStringList({"CID", "IP_Account", "CID"}));
}

TEST(Notifications, ListAccessAndAddressChange) {
  TPropVexoNACZone nac;
  EXPECT_EQ(nac.Event_Notification_Count(), 3);
  // Positions run from 1 to the count, so with three notifications both 0 and 4 lie just outside
  // and must throw.
  EXPECT_THROW(nac.GetEventNotification(0), QuenbyError);
  EXPECT_THROW(nac.GetEventNotification(4), QuenbyError);
  auto extra = std::make_unique<TPropNotification>(&nac);
  extra->setEvent("Supervisory");
  TPropNotification* added = nac.AddEventNotification(std::move(extra));
  EXPECT_EQ(nac.GetEventNotification(4), added);
  // Gives one notification a position of its own, so the checks below can tell that changing the
  // address replaces only the parent number. All four entries get 17, including the one added by
  // hand.
  nac.GetEventNotification(2)->NotificationNum = 2;
  nac.ChangeEventNotificationAddress(17);
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(nac.GetEventNotification(id)->ParentNum, 17);
  EXPECT_EQ(nac.GetEventNotification(2)->NotificationNum, 2);
  EXPECT_EQ(nac.GetEventNotification(2)->Event(), "Test");
}

TEST(Notifications, WarningMarksAndRows) {
  TPropNotification notification;
  notification.SetWarning(TNotificationProp::noEventType, true);
  notification.SetWarning(TNotificationProp::noCID, true);
  // A mark on the event type does not stick: it was set to true above and still reads false. CID
  // keeps its mark, and one never set reads false.
  EXPECT_FALSE(notification.GetWarning(TNotificationProp::noEventType));
  EXPECT_TRUE(notification.GetWarning(TNotificationProp::noCID));
  EXPECT_FALSE(notification.GetWarning(TNotificationProp::noPrinter));
  // LCD and the four coders are properties of a notification too, yet they have no row here. Event
  // has a row but is disabled, so it can be seen and not edited.
  EXPECT_EQ(notification.PropNames(),
            QStringList({"Event", "Printer", "Telco_Account", "IP_Account", "CID"}));
  EXPECT_TRUE(notification.IsDisable("Event"));
  // Equal minimum and maximum lengths mean a CID has exactly three characters, as the defaults 570
  // and 604 do.
  EXPECT_EQ(notification.MinLength("CID"), 3);
  EXPECT_EQ(notification.MaxLength("CID", 0), 3);
  EXPECT_EQ(notification.DisplayValue("Telco_Account", "atAccount_1_2"), "Account 1 & 2");
  EXPECT_EQ(notification.DisplayDesc("Coder1"), "Coder");
}

TEST(VexoItems, VisibleRowsOfEachKind) {
  // Zones and correlation groups both begin with these three rows. The comparison is ordered, so
  // moving them behind the item's own rows would fail for both kinds.
  const QStringList userKey = {"User_Key", "User_Key_Type", "User_Key_Function"};
  EXPECT_EQ(TPropVexoZone().PropNames(),
            userKey + QStringList({"ZoneName", "Zone_Type", "Message_Line_1", "Message_Line_2",
                                   "Coder1", "Coder2", "Coder3", "Coder4", "Byte_Pool"}));
  EXPECT_EQ(TPropVexoNACZone().PropNames(),
            QStringList({"NAC_Type", "NAC_Class", "Message_Line_1", "Message_Line_2"}));
  // An event also has Description and ID, as the relay test below uses them, but Event is its only
  // visible row.
  EXPECT_EQ(TPropVexoEvent().PropNames(), QStringList({"Event"}));
  EXPECT_EQ(TPropVexoAnnunciator().PropNames(),
            QStringList({"Annunciator_Type", "Expanders", "Message_Line_1", "Message_Line_2"}));
  EXPECT_EQ(TPropVexoPrinter().PropNames(), QStringList({"Printer_Type"}));
  EXPECT_EQ(TPropVexoCorrelation().PropNames(),
            userKey + QStringList({"Correlation_Name", "Activation_Count", "Delay",
                                   "InSuite_Signal_Silence"}));
  EXPECT_EQ(TPropVexoOffPremiseDefaults().PropNames(), QStringList({"Swinger_Shut_Down"}));
  EXPECT_EQ(TPropUserKey().PropNames(),
            QStringList({"User_Key_Function", "Correlation_Groups", "Correlation_Devices"}));
}

TEST(VexoItems, RegisteredLimitsAndMessages) {
  TPropVexoZone zone;
  EXPECT_EQ(zone.MaxLength("Coder3", 0), 2);
  EXPECT_EQ(zone.MaxValue("Coder3"), 99);
  // Both ends of the range share one message, so the text has to name the two limits. The length
  // limit of 2 fits the maximum of 99.
  EXPECT_EQ(zone.ErrorStr("Coder3", TErrorType::MaxVal), "Value must be between 0 and 99");
  EXPECT_EQ(zone.ErrorStr("Coder3", TErrorType::MinVal), "Value must be between 0 and 99");
  EXPECT_EQ(zone.MaxLength("Message_Line_2", 0), 20);
  EXPECT_EQ(zone.DisplayValue("Zone_Type", "szWaterFlow"), "WaterFlow");
  TPropVexoOffPremiseDefaults offPremise;
  EXPECT_EQ(offPremise.ErrorStr("Swinger_Shut_Down", TErrorType::MaxVal),
            "Swinger shut down value must be between 0 and 255");
  EXPECT_EQ(offPremise.DisplayDesc("Swinger_Shut_Down"), "Swinger Shut Down");
  TPropVexoPrinter printer;
  EXPECT_EQ(printer.objectName(), "Printer");
  EXPECT_EQ(printer.DisplayValue("Printer_Type", "ptNone"), "None / Zorvik");
}

TEST(VexoItems, NACTypesShowSortedTexts) {
  TPropVexoNACZone nac;
  EXPECT_TRUE(nac.IsSorted("NAC_Type"));
  EXPECT_EQ(nac.DisplayDesc("NAC_Type"), "NAC Type");
  EXPECT_EQ(nac.DisplayValue("NAC_Type", "ntSorvane_Audible_Silence"), "Sorvane - Silenceable");
  EXPECT_EQ(nac.DisplayValue("NAC_Type", "ntContinuous_Non_Silenceable_Latched"),
            "Continuous Non-Silenceable (Latched)");
  // The reverse lookup, from shown text to stored name. The texts are spelled unevenly,
  // "Nonsilenceable" here and "Non-Silenceable" above, so they cannot be derived from the names
  // and have to match the registered text.
  EXPECT_EQ(nac.Value("NAC_Type", "Temporal - Nonsilenceable"), "ntTemporal_Non_Silenceable");
}

// Records the numbered relays of an item; the item is connected to a base owner too, which
// must never be asked.
struct RelayLog {
  QStringList calls;
  // Pointers to members let one function serve three classes whose number field and callbacks have
  // different names. The callbacks capture this log, so it has to be alive during every property
  // call on the item.
  template <typename T>
  void wire(T& item, RecordingOwner& base, int T::*number, int value, TGetNACZoneProperty T::*get,
            TSetNACZoneProperty T::*set) {
    item.ConnectOwner(&base);
    item.*number = value;
    // The logged number is the one the item passes in, not the value given to wire(). "get 3
    // Message_Line_1" therefore proves that the item handed over its own number field.
    item.*get = [this](int number, const QString& name) {
      calls.append(QStringLiteral("get %1 %2").arg(number).arg(name));
      return name == "Message_Line_1" ? QStringLiteral("STAIRS") : QString();
    };
    item.*set = [this](int number, const QString& name, const QString& value) {
      calls.append(QStringLiteral("set %1 %2=%3").arg(number).arg(name, value));
      return false;
    };
  }
};

// NACs, system events and annunciators are relayed by their number, never through the base
// events.
TEST(VexoItems, NumberedItemsRelayByTheirNumber) {
  // One base owner is connected to all three items, so the two checks at the end of the test cover
  // every call made in between.
  RecordingOwner base;
  TPropVexoNACZone nac;
  RelayLog nacLog;
  nacLog.wire(nac, base, &TPropVexoNACZone::ZoneNum, 3, &TPropVexoNACZone::OnGetNACZone,
              &TPropVexoNACZone::OnSetNACZone);
  EXPECT_EQ(nac.Message_Line_1(), "STAIRS");
  nac.setNAC_Class(TClassType::A);
  EXPECT_EQ(nacLog.calls, QStringList({"get 3 Message_Line_1", "set 3 NAC_Class=A"}));

  TPropVexoEvent event;
  RelayLog eventLog;
  eventLog.wire(event, base, &TPropVexoEvent::EventID, 12, &TPropVexoEvent::OnGetEvent,
                &TPropVexoEvent::OnSetEvent);
  event.setDescription("Reset");
  EXPECT_EQ(event.ID(), "");
  EXPECT_EQ(eventLog.calls, QStringList({"set 12 Description=Reset", "get 12 ID"}));

  TPropVexoAnnunciator annunciator;
  RelayLog annunciatorLog;
  annunciatorLog.wire(annunciator, base, &TPropVexoAnnunciator::AnnunciatorNum, 8,
                      &TPropVexoAnnunciator::OnGetAnnunciator,
                      &TPropVexoAnnunciator::OnSetAnnunciator);
  annunciator.setMessage_Line_2("LOBBY");
  annunciator.setExpanders(TNumExpanders::ne2);
  EXPECT_EQ(annunciatorLog.calls,
            QStringList({"set 8 Message_Line_2=LOBBY", "set 8 Expanders=ne2"}));

  EXPECT_TRUE(base.reads.isEmpty());
  EXPECT_TRUE(base.writes.isEmpty());
}

// Under a language with a module the annunciator shows its message lines translated, while
// the document keeps them as typed.
TEST(VexoItems, AnnunciatorLinesReadTranslatedAndStayStoredAsTyped) {
  FrenchModule module;
  ASSERT_TRUE(module.ready());
  const QString english = module.english();
  module.switchTo();

  TPropVexoAnnunciator annunciator;
  QStringList written;
  annunciator.OnSetAnnunciator = [&](int, const QString& name, const QString& value) {
    written.append(name + '=' + value);
    return true;
  };
  annunciator.setMessage_Line_1(english);
  annunciator.setMessage_Line_2("LOBBY");
  // Both lines are read while the module is active but compared after switching back, so the
  // checks run in the language the test started with. LOBBY comes back as typed, while the other
  // text gains the module's "[fr] " mark.
  const QString line1 = annunciator.Message_Line_1();
  const QString line2 = annunciator.Message_Line_2();

  module.switchBack();
  EXPECT_EQ(line1, "[fr] " + english);
  EXPECT_EQ(line2, "LOBBY");
  EXPECT_EQ(written, QStringList({"Message_Line_1=" + english, "Message_Line_2=LOBBY"}));
}

TEST(VexoItems, EventHelpPageIsNamedAfterTheEvent) {
  TPropVexoEvent event;
  event.OnGetEvent = [](int, const QString& name) {
    return name == "Event" ? QStringLiteral("Water Flow") : QString();
  };
  // Only the Event row puts the event's own name into the page name, with blanks turned into
  // underscores: "Water Flow" gives Event_Water_Flow_Event.HTM. Other rows use the property name
  // after the prefix, as with Printer.
  EXPECT_TRUE(event.HelpFileName("Event").endsWith("Vexo\\Event_Water_Flow_Event.HTM"));
  EXPECT_TRUE(event.HelpFileName("Printer").endsWith("Vexo\\Event_Printer.HTM"));
  EXPECT_EQ(event.Byte_Pool(), QString(96, '0'));
  EXPECT_TRUE(TPropVexoZone().HelpFileName("Zone_Type").endsWith("Vexo\\ZoneZone_Type.HTM"));
}

TEST(VexoItems, CorrelationGroup) {
  TPropVexoCorrelation group;
  RecordingOwner owner;
  group.ConnectOwner(&owner);
  group.setInputCount(4);
  EXPECT_EQ(group.InputCount(), 4);
  group.setInSuite_Signal_Silence(true);
  group.setDelay(65535);
  // The input count is missing from the writes: it is kept on the object and never sent to the
  // owner.
  EXPECT_EQ(owner.writes, QStringList({"InSuite_Signal_Silence=True", "Delay=65535"}));
  // The setter writes "True" with a capital, but a document may hold lower case. The stored
  // "false" has to be understood and win over the true set above.
  owner.stored["InSuite_Signal_Silence"] = "false";
  EXPECT_FALSE(group.InSuite_Signal_Silence());
  EXPECT_EQ(group.HelpPrefix, "Notification_");
}

TEST(VexoItems, UserKeyCombinesDevicesWithGroups) {
  TPropUserKey key;
  RecordingOwner owner;
  key.ConnectOwner(&owner);
  owner.stored["Correlation_Groups"] = "4";
  owner.stored["Correlation_Devices"] = "14";
  // The values are combined bit by bit. Every bit of 4 is also set in 14, so OR gives 14 and AND
  // gives 4, which is padded to "04".
  EXPECT_EQ(key.Correlation(TLogicOperation::logOR, 8), "14");
  EXPECT_EQ(key.Correlation(TLogicOperation::logAND, 8), "04");
  EXPECT_EQ(owner.reads.mid(0, 2), QStringList({"Correlation_Groups", "Correlation_Devices"}));
}

}  // namespace
