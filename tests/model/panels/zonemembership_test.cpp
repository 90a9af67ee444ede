/*
 * Runs the rules for zone membership against a panel from the shared fixture. Devices are created
 * through add(), then handed to a TZoneAddition from addition(), whose callbacks write questions,
 * messages, member entries and moves into lists of the fixture. The tests compare those lists with
 * the zone masks left on the devices. Because the lists persist for a whole test, a second
 * addition in the same test continues where the first one stopped, including its place in the
 * prepared answers. The mask functions, the element lookups and the reset of a zone's notification
 * are checked directly, without an addition.
 */
#include <gtest/gtest.h>

#include "model/panels/vexo/deviceaddressing.h"
#include "model/panels/vexo/zonemembership.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

class ZoneMembership : public VexoDevicePanel {
 protected:
  TPropDevice* add(TDeviceModel model, int addr) {
    TDeviceAddressing adding(panel, 1, 1, 250);
    // An addressing message counts as a test failure, so a device that could not be placed shows
    // up here and not as a puzzling zone result later. The null check below is non-fatal: a null
    // device would still be returned to the caller.
    adding.OnMessage = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    TPropDevice* device = adding.AddDevices(1, addr, model);
    EXPECT_NE(device, nullptr);
    return device;
  }

  // An addition into `zone` that records questions and messages, answers with `answers` in
  // turn and keeps the member list of the zone as the window would.
  TZoneAddition addition(int zone, int zoneCount = 16) {
    TZoneAddition add(panel, zone, zoneCount);
    add.OnAsk = [this](const QString& text, bool several) {
      asked << text;
      offeredAll.push_back(several);
      // The question was appended just before, so its index is asked.size() - 1: the first
      // question takes answers[0], the second answers[1]. A non-empty list must therefore hold an
      // answer for each question the test raises, counted across its additions. With no answers
      // prepared, a question gets No.
      return answers.empty() ? Prompt::No : answers[asked.size() - 1];
    };
    add.OnMessage = [this](const QString& text) { messages << text; };
    add.OnAddMember = [this](TPropDevice* device, const QString& text) {
      // The key joins address and entry text, for example "10/PCOS-CO", so the two elements of one
      // detector count as separate members while a repeat of the same element is refused with
      // false. The zone is not part of the key.
      const QString key = QString::number(device->Device_Address()) + u'/' + text;
      if (members.contains(key)) return false;
      members << key;
      return true;
    };
    add.OnMovedFrom = [this](TPropDevice* device, int fromZone) {
      moves << QStringLiteral("%1 from %2").arg(device->Device_Address()).arg(fromZone);
    };
    // The callbacks capture the fixture and not the local object, so they still refer to living
    // data once the addition has been returned.
    return add;
  }

  QStringList asked, messages, members, moves;
  std::vector<bool> offeredAll;
  std::vector<Prompt::Button> answers;
};

TEST(ZoneMasks, Zone32IsUnsignedAndTheOldNegativeFormReadsAsZone32) {
  // Zone n is bit n - 1, so zone 5 is 0x10 and zone 32 is 2147483648, which no longer fits a
  // signed 32-bit integer; hence the 64-bit type. Numbers outside 1 to 32 give an empty mask.
  EXPECT_EQ(ZoneBit(32), qint64(2147483648));
  EXPECT_EQ(ZoneBit(5), 0x10);
  EXPECT_EQ(ZoneBit(0), 0);
  EXPECT_EQ(ZoneBit(33), 0);
  struct Case {
    qint64 mask;
    int lowest;
  };
  // With several bits set the lowest zone wins: 0x14 has bits 2 and 4, that is zones 3 and 5, and
  // yields 3. An empty mask yields 0, which is no zone number.
  for (const Case& c : {Case{0, 0}, Case{0x10, 5}, Case{0x14, 3}, Case{qint64(2147483648), 32},
                        Case{qint64(-2147483648LL), 32}, Case{1, 1}}) {
    EXPECT_EQ(LowestZoneOf(c.mask), c.lowest) << c.mask;
  }
  EXPECT_EQ(ReadZoneMask(-2147483648LL), qint64(2147483648));
  EXPECT_EQ(ReadZoneMask(0x10), 0x10);
}

TEST_F(ZoneMembership, ElementsOfTwoElementDetectors) {
  TPropDevice* pcos = add(TDeviceModel::Drosk2_PCOS, 10);
  TPropDevice* phcos = add(TDeviceModel::Drosk2_PHCOS, 12);
  TPropDevice* cos = add(TDeviceModel::Drosk2_COS, 14);
  TPropDevice* phs = add(TDeviceModel::Drosk_PHS, 16);
  // The device type, not the model, makes a PHS a two-element detector. The next PHS keeps its
  // initial type and so stays a single entry.
  phs->SetPropValue("Device_Type", "dtHeat_Smoke_Alarm");
  TPropDevice* plain = add(TDeviceModel::Drosk_PHS, 18);  // not a heat/smoke type: one entry
  struct Case {
    TPropDevice* device;
    const char* description;
    bool secondary;
    const char* text;
  };
  // A description is mapped to the primary or secondary element and to the text of its member
  // entry. Two rows are easy to break: the trailing space in "PHCOS-SMK/HEAT " belongs to the
  // text, and a plain "COS" becomes the secondary element "COS-CO".
  for (const Case& c : {Case{pcos, "PCOS-SMOKE", false, "PCOS-SMOKE"},
                        Case{pcos, "PCOS-CO", true, "PCOS-CO"},
                        Case{phcos, "PHCOS-SMK/HEAT ", false, "PHCOS-SMK/HEAT "},
                        Case{phcos, "PHCOS-CO", true, "PHCOS-CO"},
                        Case{cos, "COS", true, "COS-CO"},
                        Case{phs, "PHS-HEAT", false, "PHS-HEAT"},
                        Case{phs, "PHS-SMOKE", true, "PHS-SMOKE"},
                        Case{plain, "PHS", false, ""}}) {
    const TZoneElement element = ZoneElementOf(*c.device, c.description);
    EXPECT_EQ(element.secondary, c.secondary) << c.description;
    EXPECT_EQ(element.memberText, c.text) << c.description;
  }

  pcos->SetPropValue("Zone", "4");      // zone 3
  pcos->SetPropValue("SecZone", "16");  // zone 5
  EXPECT_EQ(ZoneMemberEntriesOf(*pcos, 3), QStringList{"PCOS-SMOKE"});
  EXPECT_EQ(ZoneMemberEntriesOf(*pcos, 5), QStringList{"PCOS-CO"});
  // Zone and SecZone are matched separately, so zone 4, lying between the two zones in use, finds
  // neither element.
  EXPECT_TRUE(ZoneMemberEntriesOf(*pcos, 4).isEmpty());
  plain->SetPropValue("Zone", "-2147483648");
  // A single-element device in the zone gives one entry with empty text, which is different from
  // the empty list of a device outside the zone.
  EXPECT_EQ(ZoneMemberEntriesOf(*plain, 32), QStringList{""});
}

TEST_F(ZoneMembership, OneZonePerElementAsksBeforeMoving) {
  TPropDevice* pcos = add(TDeviceModel::Drosk2_PCOS, 10);
  pcos->SetPropValue("Zone", "4");  // the smoke element in zone 3

  // The CO element has a zone of its own: no question.
  EXPECT_EQ(addition(5).Add({{pcos, "PCOS-CO"}}), 1);
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(pcos->SecZone(), 0x10);
  EXPECT_EQ(pcos->Zone(), 0x4);

  // Moving the smoke element asks, naming its zone; No leaves it, Yes moves it.
  answers = {Prompt::No, Prompt::Yes};
  EXPECT_EQ(addition(5).Add({{pcos, "PCOS-SMOKE"}}), 0);
  EXPECT_EQ(pcos->Zone(), 0x4);
  EXPECT_EQ(addition(5).Add({{pcos, "PCOS-SMOKE"}}), 1);
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked[1],
            "Devices can only be part of one zone.\rPCOS at address 10 is already part of zone "
            "3.\r\rWould you like to change the zone for this Device?");
  // Each addition held a single candidate, so the answers for the rest of a batch were not
  // offered.
  EXPECT_EQ(offeredAll, (std::vector<bool>{false, false}));
  EXPECT_EQ(pcos->Zone(), 0x10);
  EXPECT_EQ(moves, QStringList{"10 from 3"});

  // The same element again: nothing changes, nothing is asked.
  EXPECT_EQ(addition(5).Add({{pcos, "PCOS-SMOKE"}}), 0);
  // The count stays at 2, which also matters for the fixture: both prepared answers are used up
  // and a third question would have none.
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(pcos->Zone(), 0x10);
}

TEST_F(ZoneMembership, Zone32IsStoredUnsignedAndAnOldValueIsMovedFrom) {
  TPropDevice* device = add(TDeviceModel::Drosk_PHS, 20);
  EXPECT_EQ(addition(32, 32).Add({{device, "PHS"}}), 1);
  EXPECT_EQ(device->Zone(), qint64(2147483648));

  // Puts the zone 32 bit back in its negative form. The question below must still name zone 32,
  // and the move must leave only the bit of zone 2.
  device->SetPropValue("Zone", "-2147483648");
  members.clear();  // another zone's member list
  answers = {Prompt::Yes};
  EXPECT_EQ(addition(2, 32).Add({{device, "PHS"}}), 1);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains("already part of zone 32.")) << asked[0].toStdString();
  EXPECT_EQ(device->Zone(), 0x2);
}

TEST_F(ZoneMembership, YesToAllAndNoToAllDecideForTheRest) {
  for (Prompt::Button answer : {Prompt::YesToAll, Prompt::NoToAll}) {
    SCOPED_TRACE(answer == Prompt::YesToAll ? "Yes to All" : "No to All");
    // Removing the devices frees addresses 30 to 32 for the second pass. Clearing the questions
    // also restarts the answer index at 0, and clearing the members keeps entries of the first
    // pass from being taken as duplicates.
    panel.DeleteLoopDevices(1);
    asked.clear();
    offeredAll.clear();
    members.clear();
    std::vector<TZoneCandidate> items;
    for (int addr : {30, 31, 32}) {
      TPropDevice* device = add(TDeviceModel::Drosk_PHS, addr);
      device->SetPropValue("Zone", "1");
      items.push_back({device, "PHS"});
    }
    answers = {answer};
    // One answer settles three candidates: they either move together from zone 1 (0x1) to zone 4
    // (0x8) or stay together where they were.
    EXPECT_EQ(addition(4).Add(items), answer == Prompt::YesToAll ? 3 : 0);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(offeredAll, std::vector<bool>{true});
    for (const TZoneCandidate& item : items)
      EXPECT_EQ(item.device->Zone(), answer == Prompt::YesToAll ? 0x8 : 0x1);
  }
}

TEST_F(ZoneMembership, RemoteTypesAreRefusedAndTheRestJoin) {
  TPropDevice* reset = add(TDeviceModel::Drosk_IM, 40);
  reset->SetPropValue("Device_Type", "dtRemote_Reset");
  TPropDevice* next = add(TDeviceModel::Drosk_PHS, 42);
  // The refused device comes first on purpose of the check: the addition reports it, carries on,
  // and counts only the PHS behind it.
  EXPECT_EQ(addition(2).Add({{reset, "IM"}, {next, "PHS"}}), 1);
  EXPECT_EQ(messages, QStringList{"This device type cannot be part of a zone"});
  EXPECT_EQ(reset->Zone(), 0);
  EXPECT_EQ(next->Zone(), 0x2);
}

TEST_F(ZoneMembership, ReleasingModuleStopsUnderAUserKeyCorrelation) {
  TPropDevice* before = add(TDeviceModel::Drosk_PHS, 50);
  TPropDevice* rel = add(TDeviceModel::Drosk_REL, 60);
  TPropDevice* after = add(TDeviceModel::Drosk_PHS, 52);
  // Correlation texts are hexadecimal masks with group n at bit n - 1. 4C is 0100 1100, so bits 2,
  // 3 and 6 give groups 3, 4 and 7; 40 is group 7 and 8 is group 4.
  panel.GetPropZone(2)->SetPropValue("Correlation_IN1", "4C");  // groups 3, 4 and 7
  panel.GetUserKey(0)->SetPropValue("Correlation_Groups", "40");   // group 7
  panel.GetUserKey(1)->SetPropValue("Correlation_Devices", "8");   // group 4
  // Both keys reach zone 2, the first through group 7 and the second through group 4, and the
  // result is 4, so the first key's match does not decide. Zone 3 has no correlation set here and
  // gives 0.
  EXPECT_EQ(UserKeyCorrelationOfZone(panel, 2), 4);
  EXPECT_EQ(UserKeyCorrelationOfZone(panel, 3), 0);

  // Unlike a refused remote type, the module ends the addition: the device before it keeps its new
  // zone, the one after it is not reached, and the count is 1.
  EXPECT_EQ(addition(2).Add({{before, "PHS"}, {rel, "REL"}, {after, "PHS"}}), 1);
  EXPECT_EQ(messages, QStringList{"REL device(s) can not be controlled by a User Key. Remove Zone 2 "
                                  "from Correlation 4 then try again."});
  EXPECT_EQ(before->Zone(), 0x2);
  EXPECT_EQ(rel->Zone(), 0);
  EXPECT_EQ(after->Zone(), 0);

  // A zone no user key reaches takes the module.
  messages.clear();
  EXPECT_EQ(addition(3).Add({{rel, "REL"}}), 1);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(rel->Zone(), 0x4);
}

TEST_F(ZoneMembership, AvailableEntriesSplitTwoElementDetectors) {
  TPropDevice* phs = add(TDeviceModel::Drosk_PHS, 10);
  phs->SetPropValue("Device_Type", "dtHeat_Smoke_Alarm");
  EXPECT_EQ(AvailableElementsOf(*phs), (QStringList{"PHS-HEAT", "PHS-SMOKE"}));
  EXPECT_EQ(AvailableElementsOf(*add(TDeviceModel::Drosk2_PHCOS, 12)),
            (QStringList{"PHCOS-SMK/HEAT ", "PHCOS-CO"}));
  EXPECT_TRUE(AvailableElementsOf(*add(TDeviceModel::Drosk2_COS, 14)).isEmpty());
  EXPECT_TRUE(AvailableElementsOf(*add(TDeviceModel::Drosk_PS, 16)).isEmpty());
}

TEST_F(ZoneMembership, AZoneTypeResetsOnlyTheFirstNotification) {
  TPropVexoZone* zone = panel.GetPropZone(1);
  // A fatal check, because the lines below use notifications 1 and 2, and the numbering starts at
  // 1.
  ASSERT_GE(zone->Event_Notification_Count(), 2);
  zone->GetEventNotification(1)->setCID("999");
  zone->GetEventNotification(2)->setCID("888");
  ApplyZoneType(*zone, TVexoZoneType::szWaterFlow);
  EXPECT_EQ(zone->Zone_Type(), TVexoZoneType::szWaterFlow);
  // The marker 999 is replaced by the code that goes with the new type, while 888 in the second
  // notification survives.
  EXPECT_EQ(zone->GetEventNotification(1)->CID(), "113");
  EXPECT_EQ(zone->GetEventNotification(2)->CID(), "888");
}

}  // namespace
