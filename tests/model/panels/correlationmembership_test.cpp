/*
 * Checks how devices, events and NAC zones become members of correlation groups. Membership is
 * stored as hexadecimal text in which group g is bit g - 1, in two input sets and an output set.
 * The first tests take the plain functions that edit such text, choose a set from a description
 * and limit an activation count. The fixture tests work on a panel's objects: they write sets as
 * properties, then compare the entries, properties or messages that result.
 */
#include <gtest/gtest.h>

#include "model/panels/vexo/correlationmembership.h"
#include "model/panels/vexo/relationmembership.h"
#include "model/panels/vexo/zonemembership.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/proprelation.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// Fifty hex digits cover 200 bits. The leading digit holds groups 197 to 200, so 4 is group 199
// and 8 is group 200.
const QString kOnly199 = QStringLiteral("4") + QString(49, u'0');
const QString kOnly200 = QStringLiteral("8") + QString(49, u'0');

class CorrelationMembership : public VexoDevicePanel {
 protected:
  TPropDevice* add(TDeviceModel model, int address, int loop = 1) {
    TPropDevice* device = panel.AddDevice(loop, address, model, true, 1);
    EXPECT_NE(device, nullptr) << address;
    return device;
  }
  // A releasing module of six addresses from `start`.
  void addReleasingModule(int loop, int start) {
    // Points get consecutive addresses and positions 1 to 6, so start 10 fills 10 to 15. A failed
    // ASSERT returns only from this helper, not from the calling test.
    for (int position = 1; position <= 6; ++position)
      ASSERT_NE(panel.AddDevice(loop, start + position - 1, TDeviceModel::Drosk_REL, true, position),
                nullptr);
    panel.MatchDualAddressDevices();
  }
  TPropDevice* at(int address, int loop = 1) { return panel.GetDeviceByAddr(loop, address); }
};

TEST(CorrelationSets, GroupBitsOverTheInputAndOutputWidths) {
  struct Case {
    QString set;
    int group;
    bool state;
    int bits;
    QString result;
  };
  // Group 5 is bit 4, hence 10 in hex, and 11 holds groups 1 and 5. Rewriting drops leading zeros
  // and yields capitals: 00ab without bit 0 is AA. Over the input width bit 200 is lost, so adding
  // group 3 leaves just 4. Group 0 changes nothing.
  const Case cases[] = {
      {"0", 5, true, kCorrelationInputBits, "10"},
      {"", 1, true, kCorrelationInputBits, "1"},
      {"11", 5, false, kCorrelationInputBits, "1"},
      {"0", 199, true, kCorrelationInputBits, kOnly199},
      // The 200th bit survives only a rewrite over 200 bits.
      {kOnly200, 3, true, kCorrelationOutputBits, "8" + QString(47, u'0') + "04"},
      {"8" + QString(47, u'0') + "04", 3, false, kCorrelationOutputBits, kOnly200},
      {kOnly200, 3, true, kCorrelationInputBits, "4"},
      {"00ab", 1, false, kCorrelationInputBits, "AA"},
      {"1", 0, true, kCorrelationInputBits, "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithGroupBit(c.set, c.group, c.state, c.bits), c.result)
        << c.set.toStdString() << " group " << c.group;
    EXPECT_EQ(HasGroupBit(c.result, c.group, c.bits), c.state && c.group >= 1) << c.group;
  }
  EXPECT_FALSE(HasGroupBit(kOnly200, 200, kCorrelationInputBits));
  EXPECT_TRUE(HasGroupBit(kOnly200, 200, kCorrelationOutputBits));
}

TEST(CorrelationSets, TheInputSetAnEntryJoinsFollowsItsDescription) {
  TPropRelation object;
  struct Case {
    const char* description;
    TMemberSlot slot;
  };
  constexpr auto first = TMemberSlot::msFirst;
  constexpr auto second = TMemberSlot::msSecond;
  // Descriptions ending in -CO go to the second set, as do COS and COD alone. Smoke goes to the
  // first set except for PHS and PHD; with PHS the heat entry is the one in the first set. Other
  // text, even empty, falls to the first set.
  for (const Case& c : {Case{"PCOS-SMOKE", first}, Case{"PCD-SMOKE", first}, Case{"PHS-SMOKE", second},
                        Case{"PHD-SMOKE", second}, Case{"PCOS-CO", second}, Case{"PHCOS-CO", second},
                        Case{"HCOS-CO", second}, Case{"COS", second}, Case{"PHCD-CO", second},
                        Case{"PCD-CO", second}, Case{"HCD-CO", second}, Case{"COD", second},
                        Case{"PHCOS-SMK/HEAT ", first}, Case{"HCOS-HEAT", first},
                        Case{"PHS-HEAT", first}, Case{"PS", first}, Case{"", first}}) {
    EXPECT_EQ(AddedMemberSlot(TRelationKind::rkCorrelation, object, true, c.description), c.slot)
        << c.description;
  }
}

TEST(CorrelationSets, ActivationCountLimit) {
  struct Case {
    int inputs;
    bool restore;
    int max;
  };
  // Restore takes one off the input count, and the result stays between 1 and 99. The cap comes
  // before the subtraction, as 150 inputs with restore give 99 - 1 = 98, while 0 - 1 is raised to
  // 1.
  for (const Case& c : {Case{4, true, 3}, Case{4, false, 4}, Case{0, false, 1}, Case{0, true, 1},
                        Case{1, true, 1}, Case{2, true, 1}, Case{99, false, 99},
                        Case{150, false, 99}, Case{150, true, 98}}) {
    EXPECT_EQ(MaxActivationCount(c.inputs, c.restore), c.max) << c.inputs << " " << c.restore;
  }
}

TEST_F(CorrelationMembership, MemberEntriesOfTheInputSets) {
  TPropDevice* pcos = add(TDeviceModel::Drosk2_PCOS, 7);
  TPropDevice* cos = add(TDeviceModel::Drosk2_COS, 5);
  TPropDevice* phs = add(TDeviceModel::Drosk_PHS, 3);
  phs->SetPropValue("Device_Type", "dtHeat_Smoke_Alarm");
  TPropDevice* plain = add(TDeviceModel::Drosk_PS, 9);
  TPropVexoEvent* reset = CorrelationResetEvent(panel);
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->Event(), "Reset");
  struct Case {
    TPropRelation* obj;
    QString in1;
    QString in2;
    QStringList group5;
  };
  // The value 10 is group 5 alone. A device in both sets yields an entry for each, first set
  // first. The PS detector and the reset event are listed with an empty description, while an
  // empty list means no membership.
  const Case cases[] = {
      {pcos, "0", "10", {"PCOS-CO"}},
      {pcos, "10", "10", {"PCOS-SMOKE", "PCOS-CO"}},
      {cos, "0", "10", {"COS-CO"}},
      {phs, "10", "11", {"PHS-HEAT", "PHS-SMOKE"}},
      {plain, "10", "0", {""}},
      {plain, "4" + QString(49, u'0'), "0", {}},
      {reset, "0", "10", {""}},
      {reset, "1", "0", {}},
  };
  for (const Case& c : cases) {
    c.obj->SetPropValue("Correlation_IN1", c.in1);
    c.obj->SetPropValue("Correlation_IN2", c.in2);
    EXPECT_EQ(CorrelationInputEntriesOf(*c.obj, 5), c.group5) << c.in1.toStdString();
    EXPECT_EQ(CorrelationDuplicateText(*c.obj), c.in2);
  }
  EXPECT_EQ(CorrelationInputEntriesOf(*plain, 199), QStringList{""});
}

TEST_F(CorrelationMembership, ANACOutputKeepsTheAllLatchedOutputsBit) {
  TPropVexoNACZone* nac = panel.GetPropVexoNACZone(1);
  nac->SetPropValue("Correlation_OUT", kOnly200);
  const auto kind = TRelationKind::rkCorrelation;
  ASSERT_EQ(AddedMemberSlot(kind, *nac, false, "Class B"), TMemberSlot::msOutput);
  // The input width is passed here, yet bit 200 must survive, so the output slot has to be
  // rewritten over the wider output range. Cutting it to the input width would leave 4 alone.
  SetRelationMember(*nac, kind, TMemberSlot::msOutput, 3, kCorrelationInputBits, true);
  EXPECT_EQ(nac->Correlation_OUT(), "8" + QString(47, u'0') + "04");
  ASSERT_EQ(RemovedMemberSlots(kind, *nac, false, "Class B"), QList<TMemberSlot>{TMemberSlot::msOutput});
  SetRelationMember(*nac, kind, TMemberSlot::msOutput, 3, kCorrelationInputBits, false);
  EXPECT_EQ(nac->Correlation_OUT(), kOnly200);
}

TEST_F(CorrelationMembership, TheResetOptionMovesTheEventsBit) {
  TPropVexoEvent* reset = CorrelationResetEvent(panel);
  ASSERT_NE(reset, nullptr);
  reset->SetPropValue("Correlation_IN2", "1");  // group 1 restores
  EXPECT_EQ(ResetOptionOf(panel, 1), TResetOption::Restore);
  EXPECT_EQ(ResetOptionOf(panel, 5), TResetOption::None);
  // Activate is membership in the first input set and Restore in the second. Only the bit of group
  // 5 moves, so group 1 keeps its restore bit: 1 becomes 11, then 1 again.
  ApplyResetOption(panel, 5, TResetOption::Activate);
  EXPECT_EQ(reset->Correlation_IN1(), "10");
  EXPECT_EQ(reset->Correlation_IN2(), "1");
  ApplyResetOption(panel, 5, TResetOption::Restore);
  EXPECT_EQ(reset->Correlation_IN1(), "0");
  EXPECT_EQ(reset->Correlation_IN2(), "11");
  EXPECT_EQ(ResetOptionOf(panel, 5), TResetOption::Restore);
  ApplyResetOption(panel, 5, TResetOption::None);
  EXPECT_EQ(reset->Correlation_IN2(), "1");
  EXPECT_EQ(ResetOptionOf(panel, 5), TResetOption::None);
}

TEST_F(CorrelationMembership, ReleasingModuleRules) {
  addReleasingModule(1, 10);
  const QString preRelease =
      "REL Pre-Release and Release devices can't be in the same correlation";
  struct Case {
    std::vector<int> selected;
    QStringList members;
    QString message;
  };
  // The module fills 10 to 15, so 12 and 14 are its third and fifth points, the pair that may not
  // share a group. The clash is found in either order, and against existing members given by name.
  // Device_2_14 does not clash, as the module is on loop 1.
  const Case cases[] = {
      {{12, 14}, {}, preRelease},
      {{14, 12}, {}, preRelease},
      {{12}, {"Device_1_14"}, preRelease},
      {{14}, {"Device_1_12"}, preRelease},
      {{12, 13}, {}, ""},
      {{12}, {"Device_2_14", "Device_1_13"}, ""},
      {{11, 15}, {}, ""},
  };
  for (const Case& c : cases) {
    std::vector<TPropBase*> selected;
    for (const int address : c.selected) selected.push_back(at(address));
    EXPECT_EQ(CheckRelRules(panel, 7, selected, c.members), c.message)
        << c.selected.front() << " " << c.members.join(',').toStdString();
  }

  // A group that a user key acts on takes no REL device and no zone holding one.
  at(13)->SetPropValue("Zone", QString::number(ZoneBit(3)));
  panel.GetUserKey(0)->SetPropValue("Correlation_Devices", "40");  // group 7
  const QString keyRefusal = "Correlation 7 is a member of a User Key. REL devices can not be added.";
  add(TDeviceModel::Drosk_PS, 30);
  // The plain detector at 30 comes first, so the check has to look past an acceptable entry to
  // reach the REL device, or the zone that holds it.
  EXPECT_EQ(CheckRelRules(panel, 7, {at(30), at(13)}, {}), keyRefusal);
  EXPECT_EQ(CheckRelRules(panel, 7, {at(30), panel.GetPropZone(3)}, {}), keyRefusal);
  EXPECT_EQ(CheckRelRules(panel, 7, {at(30), panel.GetPropZone(4)}, {}), "");
  EXPECT_EQ(CheckRelRules(panel, 8, {at(13), panel.GetPropZone(3)}, {}), "");
  // Key 0 is cleared first, so the refusal below can come only from key 1 and its other property.
  panel.GetUserKey(0)->SetPropValue("Correlation_Devices", "0");
  panel.GetUserKey(1)->SetPropValue("Correlation_Groups", "40");
  EXPECT_EQ(CheckRelRules(panel, 7, {at(13)}, {}), keyRefusal);
  // The pre-release rule is told first.
  EXPECT_EQ(CheckRelRules(panel, 7, {at(12)}, {"Device_1_14"}), preRelease);
}

}  // namespace
