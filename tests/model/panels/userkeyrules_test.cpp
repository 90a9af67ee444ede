/*
 * Checks the rules for a panel's two user keys: which correlation groups a key acts on, how that
 * choice is edited, and what is left when editing ends. A key holds two sets of groups,
 * Correlation_Devices for members and Correlation_Groups for the group itself, as hexadecimal
 * texts in which bit n-1 stands for group n. The tests fill a key through setKey, call one rule
 * and read back the texts. Whether a key is enabled is a property of the panel, not of the key.
 */
#include <gtest/gtest.h>

#include "foundation/quenbyerror.h"
#include "model/panels/vexo/correlationmembership.h"
#include "model/panels/vexo/userkeyrules.h"
#include "model/panels/vexo/zonemembership.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// Fifty hexadecimal digits are 200 bits, and the leading 8 sets the topmost one, so this set holds
// 200 alone.
const QString kOnly200 = QStringLiteral("8") + QString(49, u'0');

class UserKeyRules : public VexoDevicePanel {
 protected:
  TPropUserKey& key(int index) { return *panel.GetUserKey(index); }
  // Sets all three properties, so nothing of a key's earlier setup carries over. The enabled flag
  // is not touched.
  void setKey(int index, const char* function, const QString& devices, const QString& groups) {
    key(index).SetPropValue("User_Key_Function", function);
    key(index).SetPropValue("Correlation_Devices", devices);
    key(index).SetPropValue("Correlation_Groups", groups);
  }
  // Keys are counted from 0 here, but the panel's property names count from 1.
  QString flag(int index) {
    return panel.PropPanel()->GetPropValue(index == 0 ? "User_Key_1_Enabled" : "User_Key_2_Enabled");
  }
};

TEST_F(UserKeyRules, OptionsOfADisableKey) {
  setKey(0, "ufDisable", "8", "0");  // group 4 as Members
  EXPECT_EQ(UserKeyOptionText(key(0), 4), "Members");
  // Choosing Group moves the bit: 8, which is group 4, leaves the devices set and appears in the
  // groups set.
  SetUserKeyOption(key(0), 4, TUserKeyOption::Group);
  EXPECT_EQ(key(0).Correlation_Devices(), "0");
  EXPECT_EQ(key(0).Correlation_Groups(), "8");
  EXPECT_EQ(UserKeyOptionText(key(0), 4), "Group");
  SetUserKeyOption(key(0), 4, TUserKeyOption::MembersAndGroup);
  EXPECT_EQ(UserKeyOptionText(key(0), 4), "Members + Group");
  // A group in neither set has no option, which reads as an empty text.
  EXPECT_EQ(UserKeyOptionText(key(0), 5), "");
  // The option of one group leaves the 200th bit of the sets alone.
  setKey(1, "ufDisable", kOnly200, "0");
  SetUserKeyOption(key(1), 2, TUserKeyOption::Members);
  // Group 2 is bit 1, so the last digit becomes 2 while the leading 8 stays: 1 + 48 + 1 digits.
  EXPECT_EQ(key(1).Correlation_Devices(), "8" + QString(48, u'0') + "2");
  EXPECT_EQ(UserKeyGroups(key(1)), (std::vector<int>{2, 200}));
}

TEST_F(UserKeyRules, AddingAndRemovingGroupsReadsTheSetsOverTheGroupsOnly) {
  setKey(0, "ufActivate", "14", "0");  // groups 3 and 5
  // Hexadecimal 14 is 10 + 4, that is bits 4 and 2, hence groups 5 and 3. The list comes back in
  // ascending order.
  EXPECT_EQ(UserKeyGroups(key(0)), (std::vector<int>{3, 5}));
  AddUserKeyGroup(key(0), 199);
  // Group 199 is bit 198, the third bit of the fiftieth digit, so that digit is 4. Once it is
  // removed the leading zeros go too and the text is "14" again.
  EXPECT_EQ(key(0).Correlation_Devices(), "4" + QString(47, u'0') + "14");
  RemoveUserKeyGroup(key(0), 199);
  EXPECT_EQ(key(0).Correlation_Devices(), "14");
  // A removal drops the all-latched-outputs bit with the group.
  setKey(1, "ufDisable", kOnly200, "24");  // Group: 3 and 6
  // Unlike SetUserKeyOption, which keeps that bit, a removal clears it even though group 3 was
  // only in the other set. Of 24, groups 3 and 6, only 20 remains.
  RemoveUserKeyGroup(key(1), 3);
  EXPECT_EQ(key(1).Correlation_Devices(), "0");
  EXPECT_EQ(key(1).Correlation_Groups(), "20");
}

TEST_F(UserKeyRules, UnlatchActsOnAllLatchedOutputsAndSwitchingOffEmptiesTheKey) {
  // Both sets start filled, so the result shows that the call replaces them and does not add to
  // them.
  setKey(0, "ufUnlatch", "14", "10");
  SetUnlatchAll(panel, 0);
  EXPECT_EQ(key(0).Correlation_Groups(), "0");
  EXPECT_EQ(key(0).Correlation_Devices(), kOnly200);
  EXPECT_EQ(UserKeyGroups(key(0)), std::vector<int>{200});

  SetUserKeyEnabled(panel, 0, true);
  EXPECT_EQ(flag(0), "Yes");
  // Switching off resets the function and both sets along with the flag, so no old choice comes
  // back when the key is enabled again.
  SetUserKeyEnabled(panel, 0, false);
  EXPECT_EQ(flag(0), "No");
  EXPECT_EQ(key(0).Correlation_Devices(), "0");
  EXPECT_EQ(key(0).Correlation_Groups(), "0");
  EXPECT_EQ(key(0).User_Key_Function(), TUserKeyFunction::ufNone);
  EXPECT_EQ(flag(1), "No");  // the other key is left as it was
}

TEST_F(UserKeyRules, ClosingSettlesEachKeyByItsOwnFunction) {
  struct Case {
    const char* function;
    QString devices;
    QString groups;
    TUserKeyFunction after;
    const char* enabled;
  };
  // Activate, Disable and Restore need a group in at least one set, and "00" counts as empty.
  // Alarm ON and Unlatch stay enabled with empty sets. A key without a function stays disabled
  // even if a group is set.
  const Case cases[] = {
      {"ufNone", "4", "0", TUserKeyFunction::ufNone, "No"},
      {"ufActivate", "0", "0", TUserKeyFunction::ufNone, "No"},
      {"ufDisable", "00", "0", TUserKeyFunction::ufNone, "No"},
      {"ufRestore", "0", "0", TUserKeyFunction::ufNone, "No"},
      {"ufActivate", "4", "0", TUserKeyFunction::ufActivate, "Yes"},
      {"ufDisable", "0", "8", TUserKeyFunction::ufDisable, "Yes"},
      {"ufAlarmOn", "0", "0", TUserKeyFunction::ufAlarmOn, "Yes"},
      {"ufUnlatch", kOnly200, "0", TUserKeyFunction::ufUnlatch, "Yes"},
      {"ufUnlatch", "0", "0", TUserKeyFunction::ufUnlatch, "Yes"},
  };
  // All cases run on one panel, so a flag left at "No" by one case must turn to "Yes" in the next
  // that keeps its function.
  for (const Case& first : cases) {
    // The other key always Alarm ON: each key goes by its own function.
    setKey(0, first.function, first.devices, first.groups);
    setKey(1, "ufAlarmOn", "0", "0");
    SettleUserKeysOnClose(panel);
    EXPECT_EQ(key(0).User_Key_Function(), first.after) << first.function;
    EXPECT_EQ(flag(0), first.enabled) << first.function;
    EXPECT_EQ(flag(1), "Yes") << first.function;
  }
}

TEST_F(UserKeyRules, GroupsHoldingAReleasingModule) {
  // The module takes six addresses, 10 to 15, one for each position. They are matched once all six
  // are present.
  for (int position = 1; position <= 6; ++position)
    ASSERT_NE(panel.AddDevice(1, 9 + position, TDeviceModel::Drosk_REL, true, position), nullptr);
  panel.MatchDualAddressDevices();
  // Position 3 of the module. The output group goes on address 14, position 5, so a group on
  // either address must be found.
  TPropDevice* rel = panel.GetDeviceByAddr(1, 12);
  TPropDevice* smoke = panel.AddDevice(1, 30, TDeviceModel::Drosk_PS, true, 1);
  ASSERT_TRUE(rel && smoke);
  smoke->SetPropValue("Correlation_IN1", "1");         // group 1: no REL
  rel->SetPropValue("Correlation_IN1", "2");           // group 2 directly
  panel.GetDeviceByAddr(1, 14)->SetPropValue("Correlation_OUT", "4");  // group 3 as an output
  // The zone is written as a decimal number, while the correlation texts are hexadecimal.
  rel->SetPropValue("Zone", QString::number(ZoneBit(5)));
  panel.GetPropZone(5)->SetPropValue("Correlation_IN1", "8");  // group 4 through zone 5
  panel.GetPropZone(6)->SetPropValue("Correlation_IN1", "10");  // group 5: a zone without REL
  // Group 5 is used by zone 6, which has no REL device in it, and group 6 by nothing, so both must
  // be refused as holders.
  for (const auto& [group, holds] : {std::pair{1, false}, std::pair{2, true}, std::pair{3, true},
                                     std::pair{4, true}, std::pair{5, false}, std::pair{6, false}})
    EXPECT_EQ(GroupHoldsRelDevice(panel, group), holds) << group;
  EXPECT_EQ(UserKeyRelRefusalText(7),
            "REL device(s) can not be controlled by a User Key.Remove any REL device from "
            "Correlation 7 then try again.");
}

}  // namespace
