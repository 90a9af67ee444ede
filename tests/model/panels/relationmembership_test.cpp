/*
 * Checks how membership of a device, zone, event or NAC zone in a relation (a zone, a correlation
 * group or a user key) is read, set and cleared. An entry's description first selects a slot, the
 * first or second element or the output set, and SetRelationMember then changes one bit of that
 * slot, relation n being bit n - 1. Zone masks are numbers in the properties, while correlation
 * sets are hex text. Further tests decide which member list an object belongs in and which NAC
 * circuits are offered.
 */
#include "model/panels/vexo/relationmembership.h"

#include <gtest/gtest.h>

#include "model/panels/vexo/deviceaddressing.h"
#include "model/panels/vexo/relationevents.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

constexpr auto kZone = TRelationKind::rkZone;
constexpr auto kCorrelation = TRelationKind::rkCorrelation;
constexpr auto kUserKey = TRelationKind::rkUserKey;
// Groups run from 1 to 199 although the stored text has room for 200 bits, so the top bit must be
// kept but never listed.
constexpr int kGroups = 199;

class RelationMembership : public VexoDevicePanel {
 protected:
  // Puts a device on loop 1 and turns whatever message the addressing raises into a test failure.
  // The type is set only when given; otherwise the device keeps the one it was created with.
  TPropDevice* add(TDeviceModel model, int addr, const char* type = nullptr) {
    TDeviceAddressing adding(panel, 1, 1, 250);
    adding.OnMessage = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    TPropDevice* device = adding.AddDevices(1, addr, model);
    EXPECT_NE(device, nullptr);
    if (device && type) device->SetPropValue("Device_Type", type);
    return device;
  }
  // Takes the entry out of `relation` as the relation editors' removal does.
  static void remove(TPropRelation& obj, TRelationKind kind, bool fromInputs,
                     const QString& description, int relation, int count) {
    // An entry can name both elements of a device, so removal works on a list of slots, where an
    // addition yields one at most.
    for (const TMemberSlot slot : RemovedMemberSlots(kind, obj, fromInputs, description))
      SetRelationMember(obj, kind, slot, relation, count, false);
  }
};

TEST_F(RelationMembership, RemovalClearsTheElementThatTheEntryNames) {
  TPropDevice* pcos = add(TDeviceModel::Drosk2_PCOS, 10);
  TPropDevice* cos = add(TDeviceModel::Drosk2_COS, 12);
  TPropDevice* phs = add(TDeviceModel::Drosk_PHS, 14, "dtHeat_Smoke_Alarm");
  TPropDevice* plain = add(TDeviceModel::Drosk_PHS, 16);
  struct Case {
    TPropDevice* device;
    const char* description;
    bool firstLeft;
    bool secondLeft;
  };
  // A CO model's "-CO" entry (or the CO-only "COS") is its second element; otherwise "-SMOKE"
  // names the second element and an entry without "-HEAT" both.
  const Case cases[] = {{pcos, "PCOS-CO", true, false},  {pcos, "PCOS-SMOKE", false, true},
                        {cos, "COS", true, false},       {phs, "PHS-SMOKE", true, false},
                        {phs, "PHS-HEAT", false, true},  {plain, "PHS", false, false}};
  // Every device starts with both elements in relation 3, the first also in relation 2.
  for (const Case& c : cases) {
    // The devices are shared between cases, so both masks are set afresh each time. Relation 3 is
    // bit 0x4: clearing it turns 6 into 2 in the first element and 4 into 0 in the second.
    c.device->SetPropValue("Zone", "6");
    c.device->SetPropValue("SecZone", "4");
    remove(*c.device, kZone, true, c.description, 3, 16);
    EXPECT_EQ(c.device->Zone(), c.firstLeft ? 0x6 : 0x2) << c.description;
    EXPECT_EQ(c.device->SecZone(), c.secondLeft ? 0x4 : 0x0) << c.description;

    c.device->setCorrelation_IN1("6");
    c.device->setCorrelation_IN2("4");
    // The same entry must choose the same elements for groups as for zones; only the storage
    // differs, hex text instead of a number.
    remove(*c.device, kCorrelation, true, c.description, 3, kGroups);
    EXPECT_EQ(c.device->Correlation_IN1(), c.firstLeft ? "6" : "2") << c.description;
    EXPECT_EQ(c.device->Correlation_IN2(), c.secondLeft ? "4" : "0") << c.description;
  }
}

TEST_F(RelationMembership, CorrelationAdditionsSetTheBitOfTheElementTaken) {
  TPropDevice* pcos = add(TDeviceModel::Drosk2_PCOS, 10);
  TPropDevice* phs = add(TDeviceModel::Drosk_PHS, 12, "dtHeat_Smoke_Alarm");
  TPropDevice* plain = add(TDeviceModel::Drosk_PS, 14);
  struct Case {
    TPropDevice* device;
    const char* description;
    int group;
    QString in1;
    QString in2;
  };
  // Group 199 is bit 198, and 198 = 49 * 4 + 2, so it is the digit 4 followed by 49 zeros.
  const QString group199 = "4" + QString(49, u'0');
  for (const Case& c : {Case{pcos, "PCOS-CO", 5, "0", "10"}, Case{pcos, "PCOS-SMOKE", 5, "10", "0"},
                        Case{phs, "PHS-SMOKE", 5, "0", "10"}, Case{phs, "PHS-HEAT", 1, "1", "0"},
                        Case{plain, "PS", 199, group199, "0"}}) {
    // Both sets are emptied first, so a bit put into the wrong element shows up. Group 5 is bit 4,
    // hex "10".
    c.device->setCorrelation_IN1("0");
    c.device->setCorrelation_IN2("0");
    const auto slot = AddedMemberSlot(kCorrelation, *c.device, true, c.description);
    // There may be no slot for an entry, so this must hold before the value is used.
    ASSERT_TRUE(slot) << c.description;
    SetRelationMember(*c.device, kCorrelation, *slot, c.group, kGroups, true);
    EXPECT_EQ(c.device->Correlation_IN1(), c.in1) << c.description;
    EXPECT_EQ(c.device->Correlation_IN2(), c.in2) << c.description;
  }

  // The output set has a 200th bit that no move loses.
  TPropDevice* relay = add(TDeviceModel::Drosk_CR, 20);
  ASSERT_TRUE(relay->IsOutput());
  const QString bit200 = "8" + QString(49, u'0');
  relay->setCorrelation_OUT(bit200);
  ASSERT_EQ(AddedMemberSlot(kCorrelation, *relay, false, "CR"), TMemberSlot::msOutput);
  // Group 2 is the low digit 2, and the text keeps its 50 digits with the leading 8 untouched.
  SetRelationMember(*relay, kCorrelation, TMemberSlot::msOutput, 2, kGroups, true);
  EXPECT_EQ(relay->Correlation_OUT(), "8" + QString(48, u'0') + "2");
  remove(*relay, kCorrelation, false, "CR", 2, kGroups);
  EXPECT_EQ(relay->Correlation_OUT(), bit200);
  EXPECT_EQ(MemberRelationsOf(*relay, kCorrelation, kGroups), QList<int>{})
      << "the 200th bit is no group";

  // Zones and user keys set their one primary membership, whatever the entry.
  EXPECT_EQ(AddedMemberSlot(kZone, *phs, true, "PHS-SMOKE"), TMemberSlot::msFirst);
  // A relay's user key membership uses the first slot, although its group above went to the output
  // slot.
  EXPECT_EQ(AddedMemberSlot(kUserKey, *relay, false, "CR"), TMemberSlot::msFirst);
}

TEST_F(RelationMembership, ZoneMasksAreReadAsHexAndWrittenAsNumbers) {
  TPropDevice* device = add(TDeviceModel::Drosk_PS, 10);
  // Zone 32 is bit 31, 2147483648 when unsigned. The property gives it in decimal and
  // MembershipText in hex.
  SetRelationMember(*device, kZone, TMemberSlot::msFirst, 32, 32, true);
  EXPECT_EQ(device->GetPropValue("Zone"), "2147483648");
  EXPECT_EQ(MembershipText(*device, kZone, TMemberSlot::msFirst), "80000000");
  // As a signed 32-bit number this is the same bit pattern, 80000000, so it must still read as
  // zone 32.
  device->SetPropValue("Zone", "-2147483648");  // zone 32 as the earlier program stored it
  EXPECT_TRUE(IsRelationMember(*device, kZone, TMemberSlot::msFirst, 32, 32));
  // Adding to a negative mask must keep its top bit and write the result unsigned: 2147483648 + 4
  // = 2147483652.
  SetRelationMember(*device, kZone, TMemberSlot::msFirst, 3, 32, true);
  EXPECT_EQ(device->GetPropValue("Zone"), "2147483652");
  device->SetPropValue("Zone", "4");
  device->SetPropValue("SecZone", "16");
  // Zone texts are padded to two digits, so 4 reads "04", and decimal 16 in the second element
  // reads "10".
  EXPECT_EQ(MembershipText(*device, kZone, TMemberSlot::msFirst), "04");
  EXPECT_EQ(MembershipText(*device, kZone, TMemberSlot::msSecond), "10");
  // User keys have one membership per device, so the second slot reads as empty.
  EXPECT_EQ(MembershipText(*device, kUserKey, TMemberSlot::msSecond), "0");
  // Both elements are merged: 4 is zone 3 and 16 is zone 5. The limit of 4 in the next check drops
  // zone 5.
  EXPECT_EQ(MemberRelationsOf(*device, kZone, 32), (QList<int>{3, 5}));
  EXPECT_EQ(MemberRelationsOf(*device, kZone, 4), (QList<int>{3}));
}

TEST_F(RelationMembership, EachKindOfObjectGoesToItsMemberList) {
  using D = TMemberDestination;
  TPropDevice* detector = add(TDeviceModel::Drosk_PS, 10);
  TPropDevice* relay = add(TDeviceModel::Drosk_CR, 12);
  TPropDevice* unassigned = add(TDeviceModel::Drosk_UM, 14, "dtNone");
  TPropDevice* monitor = add(TDeviceModel::Drosk_MM1, 16);
  // The table below relies on these input and output roles, so a model that behaves otherwise
  // stops the test here.
  ASSERT_TRUE(detector->IsInput() && !detector->IsOutput());
  ASSERT_TRUE(relay->IsOutput() && !relay->IsInput());
  ASSERT_FALSE(unassigned->IsOutput());
  ASSERT_FALSE(monitor->IsOutput());
  struct Case {
    TPropBase* obj;
    bool fromInputs;
    D zone, correlation, userKey;
  };
  // For the relay the zone list is the same whichever side it is taken from, but a correlation
  // refuses it as an input. User keys list it among inputs, while the unassigned module goes to
  // the outputs.
  const Case cases[] = {
      {detector, true, D::mdInputs, D::mdInputs, D::mdInputs},
      {relay, false, D::mdOutputs, D::mdOutputs, D::mdInputs},
      {relay, true, D::mdOutputs, D::mdNone, D::mdInputs},  // an output taken as an input
      {unassigned, false, D::mdOutputs, D::mdOutputs, D::mdOutputs},
      {panel.GetPropZone(2), true, D::mdInputs, D::mdInputs, D::mdInputs},
      {panel.GetPropEvent(43), true, D::mdInputs, D::mdInputs, D::mdInputs},
      {panel.GetPropVexoNACZone(1), false, D::mdOutputs, D::mdOutputs, D::mdInputs},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MemberDestinationOf(kZone, *c.obj, c.fromInputs), c.zone) << c.obj->objectName().toStdString();
    EXPECT_EQ(MemberDestinationOf(kCorrelation, *c.obj, c.fromInputs), c.correlation)
        << c.obj->objectName().toStdString();
    EXPECT_EQ(MemberDestinationOf(kUserKey, *c.obj, c.fromInputs), c.userKey)
        << c.obj->objectName().toStdString();
  }

  // Removing an output clears the output membership: `Zone` in the zone editor.
  relay->SetPropValue("Zone", "5");
  // 5 is zones 1 and 3, so taking out zone 3 leaves 1. The relay's zone membership is in Zone even
  // when removed as an output.
  remove(*relay, kZone, false, "CR", 3, 16);
  EXPECT_EQ(relay->Zone(), 0x1);
  TPropVexoNACZone* nac = panel.GetPropVexoNACZone(1);
  nac->setCorrelation_OUT("3");
  // A NAC zone keeps its groups in the output set: 3 is groups 1 and 2, and removing group 2
  // leaves 1.
  remove(*nac, kCorrelation, false, "Class B", 2, kGroups);
  EXPECT_EQ(nac->Correlation_OUT(), "1");
}

// The partner is two places further on: Class A on circuit 1 hides 3, and on circuit 2 hides 4.
// With only two circuits there is no partner to hide.
TEST(RelationNACs, AClassACircuitHidesItsPartner) {
  struct Case {
    int count;
    std::vector<int> classA;
    std::vector<int> offered;
  };
  const Case cases[] = {
      {4, {}, {1, 2, 3, 4}},
      {4, {1}, {1, 2, 4}},
      {4, {2}, {1, 2, 3}},
      {4, {1, 2}, {1, 2}},
      {4, {3, 4}, {1, 2, 3, 4}},  // the partners themselves hide nothing
      {2, {1}, {1, 2}},
  };
  for (const Case& c : cases) {
    auto classA = [&](int nac) {
      return std::find(c.classA.begin(), c.classA.end(), nac) != c.classA.end();
    };
    EXPECT_EQ(OfferedRelationNACs(c.count, classA), c.offered) << c.count;
  }
}

}  // namespace
