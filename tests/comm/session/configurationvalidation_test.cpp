// The checks of a project against the panel's database version before a write: which
// findings each version gives, that every check runs, that a device text comes once however
// many devices fail it, the Reset event found by its ID, and the user keys' groups 33 to 36
// of the oldest panels.
#include <gtest/gtest.h>

#include "comm/session/configurationvalidation.h"
#include "comm/session/sessionfakes.h"
#include "common/temphome.h"
#include "foundation/bits/bitarrayhelper.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

const QString kStandAlone = "Standalone Mode operation is not available.";
const QString kAlarmOn = "Alarm ON functionality is not supported for current FW version.";
const QString kReset =
    "Panel firmware does not allow RESET System Event to be a member of a Correlation.Remove it "
    "from its Correlation membership then try again.";
const QString kRZI =
    "RZI Module is not supported with current Firmware version. Remove RZI Module for "
    "successfull WRITE operation";
const QString kBeyond32 =
    "Panel firmware does not support more than 32 correlation groups.Use only the first 32 "
    "correlation groups and try again.";
const QString kNACError = "Error: NAC type error";
const QString kNACLatching =
    "Your CU panel configuration is using (Latching) NAC Types that are not compatible with the "
    "firmware on your physical panel. Either update your panel firmware or remove the latching "
    "NAC types and try again.";

QString groups(std::initializer_list<int> numbers, int bits = 199) {
  TBitArrayHelper set(QStringLiteral("0"), bits);
  for (const int g : numbers) set.SetBit(g - 1, true);
  return set.HexValue();
}

class ConfigurationValidation : public ::testing::Test {
 protected:
  ConfigurationValidation() : panels(TPanelType::Pelm500) {}

  TVexoPanel& panel() { return *panels.expected(); }
  QStringList run(int version) {
    panel().PropPanel()->setDatabase_Version(QString::number(version));
    panel().CalcCorrelationInputCount();
    return TConfigurationValidation(panel()).Run();
  }
  TPropVexoEvent* resetEvent() {
    for (TPropVexoEvent* event : panel().PropEvents())
      if (event->ID() == "3003") return event;
    return nullptr;
  }

  TempHome home;
  ProcessCatalogue catalogue;
  ChannelScope channel{TChannel::Vexo_Mavro};
  SessionPanels panels;
};

// Each setting fails up to the last version that cannot take it, and not after; all checks
// run and their findings come in the checks' order.
TEST_F(ConfigurationValidation, FindingsFollowTheDatabaseVersion) {
  panel().PropPanel()->setStandAlone(TNoYes::Yes);
  panel().GetUserKey(1)->setUser_Key_Function(TUserKeyFunction::ufAlarmOn);
  ASSERT_NE(resetEvent(), nullptr);
  resetEvent()->setCorrelation_IN2(groups({5}));
  // Two devices of a model the older firmware lacks give its text once.
  ASSERT_NE(panel().AddDevice(1, 7, TDeviceModel::Drosk_RZI_NAC, true, 1), nullptr);
  ASSERT_NE(panel().AddDevice(1, 9, TDeviceModel::Drosk_RZI_NAC, true, 1), nullptr);

  struct Case {
    int version;
    QStringList findings;
  };
  const Case cases[] = {
      {14, {kReset, kRZI, kStandAlone, kAlarmOn}},
      {15, {kRZI, kStandAlone, kAlarmOn}},
      {17, {kRZI, kStandAlone, kAlarmOn}},
      {18, {kAlarmOn}},
      {19, {}},
      {20, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.version), c.findings) << c.version;
}

// The Reset event is the one with ID 3003, wherever it sits in the document's list; the event
// at position 23 is another one.
TEST_F(ConfigurationValidation, TheResetEventIsFoundByItsID) {
  TPropVexoEvent* twentyThird = panel().GetPropEvent(23);
  ASSERT_NE(twentyThird->ID(), "3003");
  twentyThird->setCorrelation_IN1(groups({2}));
  EXPECT_EQ(run(14), QStringList{});
  resetEvent()->setCorrelation_OUT(groups({2}, 200));
  EXPECT_EQ(run(14), QStringList{kReset});
}

// A latched NAC zone is reported once per zone with the latching text after each.
TEST_F(ConfigurationValidation, LatchedNACZonesOfTheOldestPanels) {
  ASSERT_GE(panel().NumNACZones(), 2);
  for (int zone : {1, 2})
    panel().GetPropVexoNACZone(zone)->setNAC_Type(TVexoNACType::ntContinuous_Non_Silenceable_Latched);
  EXPECT_EQ(run(13), (QStringList{kNACError, kNACLatching, kNACError, kNACLatching}));
  EXPECT_EQ(run(14), QStringList{});
}

// Up to version 13 groups 33-36 stand for the user keys: 33 and 34 key 1's inputs and
// outputs, 35 and 36 key 2's. A group beyond the ones the keys use, an input that joins an
// output group, or an output that joins an input group is refused.
TEST_F(ConfigurationValidation, UserKeyGroupsOfTheOldestPanels) {
  struct Case {
    const char* what;
    QString keyGroups;   // key 1's groups
    QString zoneIn;      // zone 1's first input set
    QString nacOut;      // NAC zone 1's output set
    bool refused;
  };
  const Case cases[] = {
      {"nothing beyond 32", groups({}), groups({32}), groups({3}, 200), false},
      {"an input in 33 that no key uses", groups({}), groups({33}), groups({}, 200), true},
      {"an input in key 1's input group", groups({33}), groups({33}), groups({}, 200), false},
      {"an input in key 1's output group", groups({33, 34}), groups({34}), groups({}, 200), true},
      {"an output in key 1's input group", groups({33, 34}), groups({}), groups({33}, 200), true},
      {"an output in key 1's output group", groups({33, 34}), groups({}), groups({34}, 200), false},
      {"an output beyond the keys' groups", groups({33, 34}), groups({}), groups({40}, 200), true},
  };
  for (const Case& c : cases) {
    panel().GetUserKey(0)->setCorrelation_Groups(c.keyGroups);
    panel().GetPropZone(1)->setCorrelation_IN1(c.zoneIn);
    panel().GetPropVexoNACZone(1)->setCorrelation_OUT(c.nacOut);
    panel().CalcCorrelationInputCount();
    panel().PropPanel()->setDatabase_Version("13");
    EXPECT_EQ(TConfigurationValidation(panel()).HasCorrelationBeyond32(), c.refused) << c.what;
  }
  // Only the oldest panels have the keys' groups.
  panel().PropPanel()->setDatabase_Version("14");
  EXPECT_FALSE(TConfigurationValidation(panel()).HasCorrelationBeyond32());
  panel().PropPanel()->setDatabase_Version("13");
  EXPECT_EQ(run(13), QStringList{kBeyond32});
}

}  // namespace
