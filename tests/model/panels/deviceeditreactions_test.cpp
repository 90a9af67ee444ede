/*
 * Checks how TDeviceEditReactions answers when a property of a watched loop device changes: it may
 * ask first and put the old value back on a No, reset settings that depend on the changed one,
 * refresh the grid, or number the other addresses of a module. A test adds devices through the
 * fixture, which watches them, then edits one through a setter or SetPropValue; that edit alone
 * sets the reaction off. Its effects are read from the device, the prompt recorder, the message
 * list and the refresh counter. Starting values that must not cause a reaction are set between
 * Unwatch and Watch.
 */
#include <gtest/gtest.h>

#include "common/recordingprompt.h"
#include "model/panels/vexo/deviceaddressing.h"
#include "model/panels/vexo/deviceeditreactions.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propdetector.h"

namespace {

// Keeps the panel, the reactions bound to it and the recorders together, so a test can compare a
// device with what the user was asked or told. The recorders last for the whole test, so
// table-driven tests must clear the ones they compare before each case.
class DeviceEditReactions : public VexoDevicePanel {
 protected:
  DeviceEditReactions() {
    // Both callbacks write to members of this fixture. They are set in the constructor body, when
    // the counter and the list already exist although they are declared after reactions.
    reactions.OnRefreshGrid = [this] { ++gridRefreshes; };
    reactions.OnMessage = [this](const QString& text) { messages << text; };
  }

  // Adds one module or detector of the model at addr of loop 1 and watches every address.
  TPropDevice* add(TDeviceModel model, int addr) {
    // The addressing object lives only for this call. Any message from it is a test failure, since
    // a device that was not placed as asked would make the later checks meaningless.
    TDeviceAddressing adding(panel, 1, 1, 250);
    adding.OnMessage = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    TPropDevice* last = IsMultiPointOutputModel(model) ? adding.AddMultiPoint(model, addr)
                                                        : adding.AddDevices(1, addr, model);
    // This check does not stop the test, so a failed add still returns null to the caller. For
    // modules with several addresses the tests fetch each device with at() instead of relying on
    // the one returned here.
    EXPECT_NE(last, nullptr);
    for (auto& entry : panel.LoopDevices(1)) reactions.Watch(entry.second);
    return last;
  }
  TPropDevice* at(int addr) { return panel.GetDeviceByAddr(1, addr); }

  PromptRecorder prompt;
  TDeviceEditReactions reactions{panel};
  QStringList messages;
  int gridRefreshes = 0;
};

// The last digit is a check digit and takes no part in the count. The expected values fit weights
// 3 and 1 alternating from the left: 123456789 + 1 = 123456790, whose weighted sum is 69, so the
// check digit is 1. The serial of all zeros stays as it is.
TEST_F(DeviceEditReactions, NextSerialNumberCountsTheFirstNineDigits) {
  struct Case {
    const char* serial;
    const char* next;
  };
  for (const Case& c : {Case{"1234567895", "1234567901"}, Case{"0000000000", "0000000000"},
                        Case{"1234569990", "1234570000"}, Case{"4341415509", "4341415516"}}) {
    EXPECT_EQ(TDeviceEditReactions::NextSerialNumber(c.serial), c.next) << c.serial;
  }
  // The family digits are part of the count: an overflow shows as a longer or other family.
  EXPECT_EQ(TDeviceEditReactions::NextSerialNumber("9999999999").size(), 11);
  struct Fit {
    const char* serial;
    int count;
    bool fits;
  };
  // The last serial of the run must keep the first two digits. For 4399999850 and 16 serials,
  // 439999985 + 15 = 440000000 moves from 43 to 44 and does not fit; 439999983 + 15 = 439999998
  // does.
  for (const Fit& c : {Fit{"1234567895", 2, true}, Fit{"1299999990", 2, false},
                       Fit{"1299999981", 2, true}, Fit{"9999999999", 2, false},
                       Fit{"4399999850", 16, false}, Fit{"4399999830", 16, true},
                       Fit{"0000000000", 16, true}}) {
    EXPECT_EQ(TDeviceEditReactions::SerialsFit(c.serial, c.count), c.fits)
        << c.serial << " x" << c.count;
  }
}

// One change ends both the zone and the correlation membership, yet a single question names both.
// Yes clears them along with the type change; No must leave all three values as they were.
TEST_F(DeviceEditReactions, PhotoHeatLeavingItsSmokeRolesIsAskedOnce) {
  for (Prompt::Button answer : {Prompt::Yes, Prompt::No}) {
    SCOPED_TRACE(answer == Prompt::Yes ? "Yes" : "No");
    panel.DeleteLoopDevices(1);
    prompt.shown.clear();
    TPropDevice* phs = add(TDeviceModel::Drosk_PHS, 12);
    // The setters below would themselves set off reactions on a watched device, so the starting
    // state is built while it is unwatched.
    TDeviceEditReactions::Unwatch(phs);
    phs->setDevice_Type(TDeviceTypes::dtHeat_Smoke_Alarm);
    // Zones are bits counted from zone 1 at bit 0, so 0x8 is bit 3. The correlation text below is
    // read as hexadecimal: "11" is 0x11, bits 0 and 4, hence groups 1 and 5.
    phs->setSecZone(0x8);                 // zone 4
    phs->setCorrelation_IN2("11");        // groups 1 and 5
    reactions.Watch(phs);
    prompt.answer = answer;

    phs->SetPropValue("Device_Type", "dtSmoke_Verified");

    // Comparing the whole list also proves that clearing the zone and the groups after a Yes
    // raises no second question.
    EXPECT_EQ(prompt.shown, QStringList{"PHS-SMOKE Device at address 12 will be removed from Zone "
                                        "Number 4 Correlation Group 1,5 Continue?"});
    EXPECT_EQ(prompt.kinds.back(), Prompt::Kind::Warning);
    if (answer == Prompt::Yes) {
      EXPECT_EQ(phs->Device_Type(), TDeviceTypes::dtSmoke_Verified);
      EXPECT_EQ(phs->SecZone(), 0);
      EXPECT_EQ(phs->Correlation_IN2(), "0");
    } else {
      EXPECT_EQ(phs->Device_Type(), TDeviceTypes::dtHeat_Smoke_Alarm);
      EXPECT_EQ(phs->SecZone(), 0x8);
      EXPECT_EQ(phs->Correlation_IN2(), "11");
    }
  }
}

TEST_F(DeviceEditReactions, LeavingAZoneIsAskedOnlyForOutputsAndRemoteTypes) {
  struct Case {
    const char* name;
    TDeviceModel model;
    TDeviceTypes to;
    const char* question;  // nullptr: not asked
  };
  const Case cases[] = {
      {"module made an output", TDeviceModel::Drosk_UM, TDeviceTypes::dtRelay_Non_Silenceable,
       "Device UM at address 20 will be removed from Zone 3. Continue?"},
      {"module made another input", TDeviceModel::Drosk_UM, TDeviceTypes::dtWater_Flow, nullptr},
      {"detector made another input", TDeviceModel::Drosk_PHS, TDeviceTypes::dtHeat, nullptr},
      {"detector made a remote reset", TDeviceModel::Drosk_PHS, TDeviceTypes::dtRemote_Reset,
       "Device PHS at address 20 will be removed from Zone 3. Continue?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each answer gets a newly added device, because a Yes leaves the previous one with another
    // type. Cases without a question run with both answers too, which shows that a pending No does
    // not block the change.
    for (Prompt::Button answer : {Prompt::Yes, Prompt::No}) {
      panel.DeleteLoopDevices(1);
      prompt.shown.clear();
      prompt.answer = answer;
      TPropDevice* d = add(c.model, 20);
      // The device is already watched here; the count of one question below also shows that giving
      // it a zone asks nothing.
      d->setZone(0x4);  // zone 3
      const TDeviceTypes before = d->Device_Type();
      d->setDevice_Type(c.to);
      if (!c.question) {
        EXPECT_TRUE(prompt.shown.isEmpty());
        EXPECT_EQ(d->Device_Type(), c.to);
        continue;
      }
      // Must stop the test on a mismatch, because front() on an empty list is not allowed.
      ASSERT_EQ(prompt.shown.size(), 1);
      EXPECT_EQ(prompt.shown.front(), c.question);
      EXPECT_EQ(d->Device_Type(), answer == Prompt::Yes ? c.to : before);
    }
  }
  // Without a zone nothing is asked.
  panel.DeleteLoopDevices(1);
  prompt.shown.clear();
  add(TDeviceModel::Drosk_UM, 20)->setDevice_Type(TDeviceTypes::dtRelay_Non_Silenceable);
  EXPECT_TRUE(prompt.shown.isEmpty());
}

// The detector starts as a Sounder following the alarm. Changing to Isolator or following the head
// asks first, and No restores the start. Changing to Relay asks nothing, so its No has no effect,
// but the follow option still drops to none.
TEST_F(DeviceEditReactions, BaseAndFollowChangesAskBeforeLeavingTheCorrelationOutput) {
  using enum TDroskBaseType;
  using enum TDroskBaseFollowOption;
  const QString question =
      "Device PHS Base Type will be removed from its current Correlation output. Continue?";
  struct Case {
    const char* name;
    TDroskBaseType base;  // the new base; Relay for a follow-option change
    TDroskBaseFollowOption follow;
    Prompt::Button answer;
    bool asked;
    TDroskBaseType baseAfter;
    TDroskBaseFollowOption followAfter;
  };
  const Case cases[] = {
      {"Isolator, Yes", Isolator, foFollow_Alarm, Prompt::Yes, true, Isolator, foFollow_None},
      {"Isolator, No", Isolator, foFollow_Alarm, Prompt::No, true, Sounder, foFollow_Alarm},
      {"Relay", Relay, foFollow_Alarm, Prompt::No, false, Relay, foFollow_None},
      {"follow the head, No", Sounder, foFollow_Head, Prompt::No, true, Sounder, foFollow_Alarm},
      {"follow the head, Yes", Sounder, foFollow_Head, Prompt::Yes, true, Sounder, foFollow_Head},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel.DeleteLoopDevices(1);
    prompt.shown.clear();
    auto* detector = dynamic_cast<TPropDetector*>(add(TDeviceModel::Drosk_PHS, 5));
    ASSERT_NE(detector, nullptr);
    TDeviceEditReactions::Unwatch(detector);
    detector->setBase(Sounder);
    detector->setFollow_Option(foFollow_Alarm);
    detector->setCorrelation_OUT("4");
    reactions.Watch(detector);
    prompt.answer = c.answer;
    // A row whose base is still Sounder tests the follow option; the other rows change the base,
    // and their follow column only repeats the starting value.
    if (c.base != Sounder)
      detector->setBase(c.base);
    else
      detector->setFollow_Option(c.follow);
    EXPECT_EQ(prompt.shown, c.asked ? QStringList{question} : QStringList{});
    EXPECT_EQ(detector->Base(), c.baseAfter);
    EXPECT_EQ(detector->Follow_Option(), c.followAfter);
  }
}

TEST_F(DeviceEditReactions, ANewDeviceTypeBringsItsDefaultNotifications) {
  TPropDevice* first = add(TDeviceModel::Drosk_PHS, 1);
  TPropDevice* second = add(TDeviceModel::Drosk_PHS, 2);
  QList<TPropDevice*> reset;
  // The lambda refers to this local list, so it must not be called after the test body ends.
  reactions.OnNotificationsReset = [&](TPropDevice* d) { reset << d; };
  for (TPropDevice* d : {first, second}) {
    // "999" is a marker: if it is still there after an edit, the notification was not reset.
    d->GetEventNotification(1)->setCID("999");
    d->GetEventNotification(8)->setCID("999");
  }

  // The shown type chosen again changes nothing.
  first->SetPropValue("Device_Type", enumToStr(first->Device_Type()));
  EXPECT_EQ(first->GetEventNotification(1)->CID(), "999");
  EXPECT_TRUE(reset.isEmpty());

  // Both devices on the sheet get the new type's defaults, each compared with its own type.
  for (TPropDevice* d : {first, second}) d->SetPropValue("Device_Type", "dtHeat_Supv_Smoke_Latching");
  EXPECT_EQ(reset, (QList<TPropDevice*>{first, second}));
  TEventNotificationRec rec;
  // The expected code comes from the same defaults function instead of a literal, so the test
  // follows the table when its codes change.
  DefaultNotificationForDeviceType(static_cast<int>(TDeviceTypes::dtHeat_Supv_Smoke_Latching), rec);
  for (TPropDevice* d : {first, second}) {
    EXPECT_EQ(d->Device_Type(), TDeviceTypes::dtHeat_Supv_Smoke_Latching);
    TPropNotification* active = d->GetEventNotification(1);
    EXPECT_EQ(active->CID(), QString::fromLatin1(rec.CID));
    EXPECT_EQ(active->Telco_Account(), TVexoAccountType::atAccount_1);
    EXPECT_EQ(active->IP_Account(), "1,2,3,4,5,6,7,8");
    EXPECT_NE(d->GetEventNotification(8)->CID(), "999");
  }
  // Only a lower bound, one refresh for each device; further refreshes are allowed.
  EXPECT_GE(gridRefreshes, 2);
}

TEST_F(DeviceEditReactions, AltOperationSetsTheAlternateInputs) {
  using enum TDeviceTypes;
  struct Case {
    TDeviceTypes type;
    TNoYes alt;
    int personality, input, input3;
  };
  // The last row is the counterpart: for dtHeat_Smoke_Alarm a No leaves all three inputs at their
  // starting 7.
  for (const Case& c : {Case{dtHeat_Supv_Smoke_Non_Latching, TNoYes::No, 51, 3, 79},
                        Case{dtHeat_Supv_Smoke_Latching, TNoYes::No, 50, 3, 79},
                        Case{dtHeat_Supv_Smoke_Non_Latching, TNoYes::Yes, 1, 1, 0},
                        Case{dtHeat_Smoke_Alarm, TNoYes::No, 7, 7, 7}}) {
    SCOPED_TRACE(enumToStr(c.type).toStdString() + " " + enumToStr(c.alt).toStdString());
    panel.DeleteLoopDevices(1);
    TPropDevice* d = add(TDeviceModel::Drosk_PHS, 3);
    TDeviceEditReactions::Unwatch(d);
    d->setDevice_Type(c.type);
    // 7 differs from every value the first three rows expect, so an input that was not written
    // shows up.
    for (auto set : {&TPropDevice::setAlt_Personality, &TPropDevice::setAlt_Input_Type,
                     &TPropDevice::setAlt_Input_3_Type})
      (d->*set)(7);
    reactions.Watch(d);
    d->SetPropValue("AltOperation", enumToStr(c.alt));
    EXPECT_EQ(d->Alt_Personality(), c.personality);
    EXPECT_EQ(d->Alt_Input_Type(), c.input);
    EXPECT_EQ(d->Alt_Input_3_Type(), c.input3);
  }
}

TEST_F(DeviceEditReactions, MessageLinesRefreshTheGridOthersNothing) {
  TPropDevice* d = add(TDeviceModel::Drosk_MM1, 4);
  d->setMessage_Line_2("Lobby");
  EXPECT_EQ(gridRefreshes, 1);
  d->setCoder1(2);
  EXPECT_EQ(gridRefreshes, 1);
  TPropNotification notification;
  // Calls the handler directly with a notification instead of a device: it must decline, even
  // though the property name is one that refreshes the grid for a device.
  EXPECT_FALSE(reactions.DeviceUpdate(&notification, "Message_Line_1"));
  EXPECT_EQ(gridRefreshes, 1);
  // The handler is back on the device after it ran.
  EXPECT_TRUE(static_cast<bool>(d->OnUpdate));
}

class SerialNumbers : public DeviceEditReactions {};

TEST_F(SerialNumbers, TheSecondAddressOfAPairGetsTheNextSerial) {
  struct Case {
    const char* name;
    int family;
    const char* entered;
    const char* second;  // nullptr: the second keeps its serial
    const char* told;    // nullptr: nothing told
  };
  const QString fits = "Serial Number %1 leaves no room for the 2 consecutive serial numbers of "
                       "this module: its other addresses keep their serial numbers.";
  // Numbering goes ahead only for ten digits that start with the module's family and end in the
  // right check digit. A wrong check digit and a lack of room are told; wrong length, letters or
  // another family pass silently. For 1299999990 the next count is 130000000, which would change
  // family 12 to 13.
  const Case cases[] = {
      {"valid", 12, "1234567895", "1234567901", nullptr},
      {"none", 12, "0000000000", "0000000000", nullptr},
      {"bad check digit", 12, "1234567890", nullptr, TDeviceEditReactions::kBadCheckDigit},
      {"nine digits", 12, "123456789", nullptr, nullptr},
      {"letters", 12, "12345678A5", nullptr, nullptr},
      {"letters with a matching check digit", 12, "12A4567895", nullptr, nullptr},
      {"eleven digits", 12, "12345678950", nullptr, nullptr},
      {"other family", 49, "1234567895", nullptr, nullptr},
      {"family would change", 12, "1299999990", nullptr, "1299999990"},
      {"nine digits would overflow", 99, "9999999999", nullptr, "9999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel.DeleteLoopDevices(1);
    messages.clear();
    add(TDeviceModel::Drosk_CT2, 30);
    TPropDevice* first = at(30);
    TPropDevice* second = at(31);
    first->setFamily_Type(c.family);
    // A marker that no case produces, so a second address left alone can be told from one that was
    // numbered.
    second->setSerial_Number("7777777777");
    first->SetPropValue("Serial_Number", c.entered);
    // The entered text stays on the first address even when the second is not numbered.
    EXPECT_EQ(first->Serial_Number(), c.entered);
    EXPECT_EQ(second->Serial_Number(), c.second ? c.second : "7777777777");
    if (!c.told)
      EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    else if (QString(c.told).front().isDigit())
      EXPECT_EQ(messages, QStringList{fits.arg(c.told)});
    else
      EXPECT_EQ(messages, QStringList{c.told});
  }
}

TEST_F(SerialNumbers, AReleasingModuleNumbersItsSixAddresses) {
  add(TDeviceModel::Drosk_REL, 40);
  at(40)->setFamily_Type(12);
  at(40)->SetPropValue("Serial_Number", "1234567895");
  QStringList serials;
  for (int a = 40; a <= 45; ++a) serials << at(a)->Serial_Number();
  QStringList want{"1234567895"};
  while (want.size() < 6) want << TDeviceEditReactions::NextSerialNumber(want.back());
  EXPECT_EQ(serials, want);
  // Entered on another address of the module (the catalogue closes the row there; here it is
  // open), the serial stays as entered and alone.
  ASSERT_TRUE(at(42)->IsDisable("Serial_Number"));
  at(42)->Enable("Serial_Number");
  at(42)->setFamily_Type(12);
  at(42)->SetPropValue("Serial_Number", "1200000005");
  serials.clear();
  for (int a = 40; a <= 45; ++a) serials << at(a)->Serial_Number();
  // Index 2 is address 42, as the list starts at 40. The serials of 43 to 45 still continue from
  // address 40.
  want[2] = "1200000005";
  EXPECT_EQ(serials, want);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SerialNumbers, AMultiPointBlockNumbersItsInputsAndItsOutputPair) {
  add(TDeviceModel::Drosk_RZI_NAC, 60);
  at(60)->SetPropValue("Serial_Number", "4341415509");
  EXPECT_TRUE(messages.isEmpty());
  QString want = "4341415509";
  for (int a = 61; a <= 75; ++a) {
    want = TDeviceEditReactions::NextSerialNumber(want);
    EXPECT_EQ(at(a)->Serial_Number(), want) << a;
  }
  // Fifteen steps from 434141550 give 434141565 with check digit 3. The outputs at 76 and 77 start
  // again from the first input's number with 42 in place of 43: 424141550 has check digit 0 and
  // 424141551 has 7.
  EXPECT_EQ(at(75)->Serial_Number(), "4341415653");
  EXPECT_EQ(at(76)->Serial_Number(), "4241415500");
  EXPECT_EQ(at(77)->Serial_Number(), "4241415517");
  // Another input of the block keeps its serial to itself: the block and the next module keep
  // theirs.
  add(TDeviceModel::Drosk_MM1, 78);
  at(78)->setSerial_Number("4800000017");
  at(65)->Enable("Serial_Number");
  at(65)->SetPropValue("Serial_Number", "4341415608");
  EXPECT_EQ(at(65)->Serial_Number(), "4341415608");
  EXPECT_EQ(at(66)->Serial_Number(), "4341415561");
  EXPECT_EQ(at(76)->Serial_Number(), "4241415500");
  EXPECT_EQ(at(78)->Serial_Number(), "4800000017");
  // No serial on the inputs: none on the outputs either.
  at(60)->SetPropValue("Serial_Number", "0000000000");
  // The range includes address 65, so renumbering from the first address also overwrites a serial
  // entered separately.
  for (int a = 61; a <= 77; ++a) EXPECT_EQ(at(a)->Serial_Number(), "0000000000") << a;
}

}  // namespace
