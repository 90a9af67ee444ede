/*
 * Checks how a relation combines its three correlation sets, answers group membership and relays
 * properties to an owner. The sets are hexadecimal strings in which group n is bit n-1, counted
 * from the right-hand digit. The fixture tests put the sets in a recording owner and then ask the
 * relation, which reads them back by property name; the plain tests start from a relation with no
 * owner.
 */
#include <gtest/gtest.h>

#include "model/properties/vexo/proprelation.h"
#include "model/properties/vexo/vexofakes.h"

namespace {

// A relation whose sets live in its owner's document.
struct RelationTest : ::testing::Test {
  RelationTest() { relation.ConnectOwner(&owner); }
  void store(const QString& in1, const QString& in2, const QString& out) {
    owner.stored["Correlation_IN1"] = in1;
    owner.stored["Correlation_IN2"] = in2;
    owner.stored["Correlation_OUT"] = out;
  }
  // Declared before the relation, so it is destroyed after the relation that reads from it.
  RecordingOwner owner;
  TPropRelation relation;
};

// Fifty hex digits hold 200 bits: the 49 zeros cover groups 1 to 196, so a leading 4 is group 199
// and a leading 8 is group 200.
const QString kGroup199 = "4" + QString(49, '0');
const QString kGroup200 = "8" + QString(49, '0');

TEST_F(RelationTest, CombinesTheSetsTheOwnerHolds) {
  struct Case {
    QString in1, in2, out;
    TLogicOperation operation;
    bool includeIN2;
    QString expected;
  };
  // With OR, 1 and 4 give 5, which is groups 1 and 3. With AND, 0003 and 0001 leave 1, and
  // including the second input set 2 clears that too.
  const Case cases[] = {
      {"1", "0", "4", TLogicOperation::logOR, false, "5"},
      {"1", "0", "4", TLogicOperation::logAND, false, "0"},
      {"0", "8", "0", TLogicOperation::logOR, false, "0"},
      {"0", "8", "0", TLogicOperation::logOR, true, "8"},
      {"0003", "2", "0001", TLogicOperation::logAND, false, "1"},
      {"0003", "2", "0001", TLogicOperation::logAND, true, "0"},
      {kGroup199, "0", "1", TLogicOperation::logOR, false, "4" + QString(48, '0') + "1"},
  };
  for (const Case& c : cases) {
    // Replaces all three sets, so nothing carries over from the previous case.
    store(c.in1, c.in2, c.out);
    EXPECT_EQ(relation.Correlation(c.operation, 199, c.includeIN2), c.expected)
        << c.in1.toStdString() << " " << c.in2.toStdString() << " " << c.out.toStdString();
  }
  // Both sets are asked for, the output set first.
  EXPECT_EQ(owner.reads.mid(0, 2), QStringList({"Correlation_OUT", "Correlation_IN1"}));
}

TEST_F(RelationTest, StoredSetsKeepTheirLeadingZerosAndResultsLoseThem) {
  store("0001", "000C", "0");
  EXPECT_EQ(relation.Correlation_IN1(), "0001");
  EXPECT_EQ(relation.CorrelationIN(TLogicOperation::logOR), "1");
  EXPECT_EQ(relation.CorrelationIN2(TLogicOperation::logOR), "C");
  EXPECT_EQ(relation.CorrelationIN2(TLogicOperation::logAND), "0");
  // The 1 of the first input set does not show up in C, which holds just groups 3 and 4 from the
  // second.
  EXPECT_EQ(relation.CorrelationDuplicate(TLogicOperation::logOR, 199, false), "C");
  EXPECT_EQ(relation.CorrelationDuplicate(TLogicOperation::logOR, 199, true), "C");
  EXPECT_EQ(relation.CorrelationDuplicate(TLogicOperation::logAND, 199, true), "0");
}

TEST_F(RelationTest, AnswersMembershipOfOneGroup) {
  struct Case {
    QString in1, in2, out;
    int group;
    // 1 asks the first input set, 2 the output set and 3 either of them. It is an int so that a
    // failure message prints a number, where a quint8 would stream as a character.
    int memberType;
    bool expected;
  };
  const Case cases[] = {
      {"1", "0", "0", 1, 1, true},
      {"1", "0", "0", 1, 2, false},
      {"0", "0", "8", 4, 2, true},
      {"0", "0", "4", 4, 2, false},
      {"0", "0", "4", 3, 2, true},
      {kGroup199, "0", "0", 199, 1, true},
      {kGroup199, "0", "0", 198, 1, false},
      {"0001", "0", "0", 1, 1, true},
      // An output set has a 200th bit, the unlatch group.
      {"0", "0", kGroup200, 200, 2, true},
      // Inputs or outputs, but never the second input set.
      {"2", "0", "0", 2, 3, true},
      {"0", "0", "8", 4, 3, true},
      {"0", "4", "0", 3, 3, false},
      // Only member types 1 to 3 and groups from 1 are asked for.
      {"1", "1", "1", 1, 0, false},
      {"1", "1", "1", 1, 4, false},
      {"1", "1", "1", 0, 1, false},
      {"1", "0", "0", 5, 1, false},
  };
  for (const Case& c : cases) {
    store(c.in1, c.in2, c.out);
    EXPECT_EQ(relation.IsCorrelationMember(c.group, static_cast<quint8>(c.memberType)), c.expected)
        << "group " << c.group << " type " << c.memberType << " in1 " << c.in1.toStdString()
        << " out " << c.out.toStdString();
  }
}

TEST(Relation, NewRelationIsInNoGroup) {
  TPropRelation relation;
  EXPECT_EQ(relation.Correlation_IN1(), "0");
  EXPECT_EQ(relation.Correlation_IN2(), "0");
  EXPECT_EQ(relation.Correlation_OUT(), "0");
  EXPECT_EQ(relation.User_Key_Type(), TUserKeyType::NACs);
  EXPECT_EQ(relation.Correlation(TLogicOperation::logOR, 199, true), "0");
  // The assertion ends the test at the first group that fails instead of reporting up to 199
  // failures.
  for (int group = 1; group <= 199; ++group)
    ASSERT_FALSE(relation.IsCorrelationMember(group, 3)) << group;
}

TEST(Relation, ShowsOnlyTheUserKeyRowsAndRelaysPreAlarmUnderItsOwnName) {
  TPropRelation relation;
  EXPECT_EQ(relation.PropNames(), QStringList({"User_Key", "User_Key_Type", "User_Key_Function"}));
  RecordingOwner owner;
  relation.ConnectOwner(&owner);
  owner.stored["Pre_Alarm_Correlation"] = "12";
  EXPECT_EQ(relation.PRE_ALARM_Correlation(), 12);
  relation.setZone(5);
  relation.setUser_Key_Type(TUserKeyType::Zones);
  // The list must match in order and length, so the earlier read may not cause a write; the enum
  // value is written as its name.
  EXPECT_EQ(owner.writes, QStringList({"Zone=5", "User_Key_Type=Zones"}));
}

}  // namespace
