/*
 * Checks the default settings of an event notification as worked out from a notification kind, a
 * device type, a zone type or the second element of a multi-criteria device, and how model values
 * are classed as multi-point inputs or outputs. The kind test pins its rows as literal texts; the
 * device type test then builds what it expects by calling that same kind function and replacing
 * the CID, so it leans on the kind test passing. The tests share no state and can run in any
 * order.
 */
#include "model/properties/vexo/defaultnotifications.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Rec = TEventNotificationRec;

TEST(DefaultNotifications, EveryKind) {
  const std::vector<Rec> expected = {
      {"Account_1", "255", "Yes", "Yes", "110", "10", "E0"},
      {"None", "0", "Yes", "Yes", "118", "40", "E0"},
      {"Account_1", "255", "Yes", "Yes", "570", "80", "90"},
      {"Account_1", "255", "Yes", "Yes", "393", "70", "70"},
      {"None", "0", "Yes", "Yes", "140", "50", "E0"},
      {"None", "0", "Yes", "Yes", "118", "40", "E0"},
      {"Account_1", "255", "Yes", "Yes", "200", "30", "E0"},
      {"Account_1", "255", "Yes", "Yes", "614", "00", "00"},
      {"Account_1", "255", "Yes", "Yes", "373", "70", "F0"},
      {"None", "0", "Yes", "Yes", "200", "00", "00"},
  };
  // The loop runs two kinds past the ten rows, so kinds 10 and 11 exercise the fallback: an
  // accounted row with an empty CID and "00" in the last two places.
  for (int kind = 0; kind < 12; ++kind) {
    Rec rec;
    rec.Coder2 = 7;  // the caller's record is filled completely
    DefaultNotificationForKind(kind, rec);
    const Rec want =
        kind < 10 ? expected[kind] : Rec{"Account_1", "255", "Yes", "Yes", "", "00", "00"};
    EXPECT_EQ(rec, want) << "kind " << kind;
  }
}

// Every device type 0..255 against the groups of the defaults table; a type in no group takes
// the trouble kind with "373".
TEST(DefaultNotifications, EveryDeviceType) {
  // One kind and CID with the device types that take them; each pair in Types is a first and last
  // type, both included, so {22, 27} stands for six types.
  struct Group {
    int Kind;
    const char* CID;
    std::vector<std::pair<int, int>> Types;
  };
  const std::vector<Group> groups = {
      {0, "110", {{0, 0}, {22, 27}, {77, 77}}},
      {0, "111", {{4, 6}, {30, 30}, {110, 119}, {142, 146}}},
      {0, "113", {{1, 1}, {13, 14}, {31, 31}, {130, 131}}},
      {0, "114", {{7, 8}, {29, 29}, {102, 104}, {120, 129}}},
      {0, "115", {{12, 12}, {28, 28}}},
      {0, "116", {{9, 9}}},
      {0, "162", {{105, 105}}},
      {6, "200", {{2, 2}, {10, 11}, {15, 16}, {32, 33}, {106, 107}, {132, 141}}},
      {4, "140", {{3, 3}, {17, 17}, {34, 34}, {40, 43}, {78, 78}, {86, 87}, {108, 109}}},
      {4, "305", {{18, 18}}},
      {4, "601", {{19, 19}}},
      {4, "328", {{20, 20}}},
      {4, "301", {{21, 21}}},
  };
  // Turns the ranges into one entry per type. emplace reports false for a type already present, so
  // two overlapping ranges stop the test at that type instead of one quietly winning.
  std::map<int, const Group*> byType;
  for (const Group& g : groups)
    for (auto [first, last] : g.Types)
      for (int t = first; t <= last; ++t) ASSERT_TRUE(byType.emplace(t, &g).second) << t;
  const Group trouble{8, "373", {}};
  for (int type = 0; type < 256; ++type) {
    const auto it = byType.find(type);
    const Group& g = it == byType.end() ? trouble : *it->second;
    // The expected record starts as the kind's row and then takes the group's CID. Type 21 is in a
    // group of kind 4, so it gets the row with "None", "0", "50" and "E0", with "301" in place of
    // "140".
    Rec want;
    DefaultNotificationForKind(g.Kind, want);
    want.CID = g.CID;
    // Types 18 to 20 are neither printed nor displayed, unlike type 21, which has the same kind.
    if (type >= 18 && type <= 20) want.Printer = want.LCD = "No";
    Rec rec;
    DefaultNotificationForDeviceType(type, rec);
    EXPECT_EQ(rec, want) << "device type " << type;
  }
  // Two results written out in full, independent of the kind function. The record is reused on
  // purpose: what type 200 left in it must be gone after the call for type 21.
  Rec rec;
  DefaultNotificationForDeviceType(200, rec);
  EXPECT_EQ(rec, (Rec{"Account_1", "255", "Yes", "Yes", "373", "70", "F0"}));
  DefaultNotificationForDeviceType(21, rec);
  EXPECT_EQ(rec, (Rec{"None", "0", "Yes", "Yes", "301", "50", "E0"}));
}

TEST(DefaultNotifications, EveryZoneType) {
  const std::map<TVexoZoneType, Rec> expected = {
      {TVexoZoneType::szAlarm, {"Account_1", "255", "Yes", "Yes", "110", "10", "E0"}},
      {TVexoZoneType::szMonitor, {"None", "0", "Yes", "Yes", "140", "50", "E0"}},
      {TVexoZoneType::szWaterFlow, {"Account_1", "255", "Yes", "Yes", "113", "10", "E0"}},
      {TVexoZoneType::szSupervisory, {"Account_1", "255", "Yes", "Yes", "200", "30", "E0"}},
  };
  for (const auto& [type, want] : expected) {
    Rec rec;
    DefaultNotificationForZoneType(type, rec);
    EXPECT_EQ(rec, want) << static_cast<int>(type);
  }
}

// The second element of a multi-criteria device; the notification starts with the opposite of
// every setting so that an unchanged one shows.
TEST(DefaultNotifications, SecondElementByDeviceType) {
  // CID to Printer are expected in the notification, RecIP and RecCID in the record. The two sides
  // spell accounts differently: "1,2,3,4,5,6,7,8" goes with "255" and "None" with "0", except for
  // the single-element types.
  struct Case {
    int Type;
    const char* CID;
    TVexoAccountType Account;
    TNoYes LCD;
    const char* IPAccounts;
    TNoYes Printer;
    QByteArray RecIP;
    QByteArray RecCID;
  };
  const auto yes = TNoYes::Yes, no = TNoYes::No;
  const auto one = TVexoAccountType::atAccount_1, none = TVexoAccountType::atNone;
  const char* all = "1,2,3,4,5,6,7,8";
  const Case cases[] = {
      {102, "111", one, yes, all, yes, "255", "111"},
      {105, "162", one, no, all, yes, "255", "162"},
      {142, "162", one, no, all, yes, "255", "162"},
      {108, "140", none, no, "None", yes, "0", "140"},
      {146, "140", none, no, "None", yes, "0", "140"},
      {103, "200", one, yes, all, yes, "255", "200"},
      {121, "200", one, yes, all, yes, "255", "200"},
      // Single-element types switch the notification off and keep the type's IP accounts.
      {4, "000", none, no, "None", no, "255", "0"},
      {130, "000", none, no, "None", no, "255", "0"},
      {18, "000", none, no, "None", no, "0", "0"},
      {147, "000", none, no, "None", no, "255", "0"},
  };
  for (const Case& c : cases) {
    TPropNotification n;
    n.setLCD(TNoYes::No);
    n.setPrinter(TNoYes::No);
    n.setTelco_Account(TVexoAccountType::atAccount_2);
    n.setIP_Account(QStringLiteral("3"));
    n.setCID(QStringLiteral("999"));
    Rec rec;
    ApplyDefaultNotification(c.Type, n, rec);
    EXPECT_EQ(n.CID(), QString::fromLatin1(c.CID)) << c.Type;
    EXPECT_EQ(n.Telco_Account(), c.Account) << c.Type;
    EXPECT_EQ(n.LCD(), c.LCD) << c.Type;
    EXPECT_EQ(n.IP_Account(), QString::fromLatin1(c.IPAccounts)) << c.Type;
    EXPECT_EQ(n.Printer(), c.Printer) << c.Type;
    EXPECT_EQ(rec.IPAccount, c.RecIP) << c.Type;
    EXPECT_EQ(rec.CID, c.RecCID) << c.Type;
    // The same settings worked out without a notification to write them into.
    Rec computed;
    // Compares whole records, so fields the two checks above pass over must agree as well.
    SecondElementNotification(c.Type, computed);
    EXPECT_EQ(computed, rec) << c.Type;
  }
}

TEST(DefaultNotifications, MultiPointModels) {
  using M = TDeviceModel;
  const std::map<M, std::pair<bool, bool>> inputOutput = {
      {M::Tarn_RZI_IPT, {true, false}},  {M::Tarn_RZI_ACT, {true, false}},
      {M::Drosk_RZI_IPT, {true, false}}, {M::Drosk_RZI_ACT, {true, false}},
      {M::Tarn_RZI_NAC, {false, true}},  {M::Tarn_RZI_OPT, {false, true}},
      {M::Drosk_RZI_NAC, {false, true}}, {M::Drosk_RZI_OPT, {false, true}},
  };
  // Walks 256 numeric values, not just named models, so values outside the map must answer false
  // to all three questions.
  for (int m = 0; m < 256; ++m) {
    const M model = static_cast<M>(m);
    const auto it = inputOutput.find(model);
    const auto [input, output] = it == inputOutput.end() ? std::pair{false, false} : it->second;
    EXPECT_EQ(IsMultiPointInputModel(model), input) << m;
    EXPECT_EQ(IsMultiPointOutputModel(model), output) << m;
    EXPECT_EQ(IsMultiPointModel(model), input || output) << m;
  }
  EXPECT_FALSE(IsMultiPointModel(M::Tarn_RZI_CR));
}

}  // namespace
