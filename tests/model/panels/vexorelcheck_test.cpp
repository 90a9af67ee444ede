/*
 * Checks how a panel judges the pre-release circuits of its releasing modules against the groups
 * of its Reset event. The tests build modules address by address, set group masks on the circuit
 * and on the event, then run Check_REL_Configuration, which returns a verdict and fills two lists.
 * A circuit in no group goes to the first list and leaves the verdict true; one whose groups miss
 * those in the event's Correlation_IN2 goes to the second and makes it false.
 */
#include <gtest/gtest.h>

#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propvexoevent.h"

namespace {

// Qt's arg fills the lowest numbered marker first, so the loop has to be given before the address.
const QString kNoGroup = QStringLiteral(
    "REL pre-release with Loop Number: %1, and Address: %2 is NOT in any correlations.\r\n");
const QString kNoResetRestore = QStringLiteral(
    "REL pre-release with Loop Number: %1, and Address: %2 is not \r\nin any Correlation Group "
    "with Reset-Restore setting.\r\n");

class ReleaseCircuits : public VexoDevicePanel {
 protected:
  // A releasing module of six addresses from `start`; returns its pre-release circuit.
  TPropDevice* addReleasingModule(int loop, int start) {
    // Positions run from 1 while addresses run from start: start 20 fills 20 to 25, and the
    // circuit returned below, start + 4, is position 5 at address 24.
    for (int position = 1; position <= 6; ++position) {
      EXPECT_NE(panel.AddDevice(loop, start + position - 1, TDeviceModel::Drosk_REL, true,
                                position),
                nullptr);
    }
    panel.MatchDualAddressDevices();
    return panel.GetDeviceByAddr(loop, start + 4);
  }

  TPropVexoEvent* resetEvent() {
    for (TPropVexoEvent* event : panel.PropEvents())
      if (event->ID() == "3003") return event;
    ADD_FAILURE() << "no Reset event";
    return nullptr;
  }

  QStringList messages(const std::vector<std::unique_ptr<TRELError>>& list) {
    QStringList result;
    for (const auto& entry : list)
      result << QStringLiteral("%1/%2 %3").arg(entry->m_nloop).arg(entry->m_nAddress).arg(
                    entry->m_strErrorMsg);
    return result;
  }

  TRELErrors errors;
};

TEST_F(ReleaseCircuits, APanelWithoutReleasingModulesPasses) {
  panel.AddDevice(1, 24, TDeviceModel::Drosk_PS, true, 1);
  EXPECT_FALSE(panel.HasRELModules());
  EXPECT_TRUE(panel.Check_REL_Configuration(errors));
  EXPECT_TRUE(errors.m_listNoCoorelation.empty());
  EXPECT_TRUE(errors.m_listCoorelationWrong.empty());
}

TEST_F(ReleaseCircuits, ACircuitInNoGroupIsAWarningOnly) {
  addReleasingModule(1, 20)->setCorrelation_OUT("0");
  EXPECT_TRUE(panel.Check_REL_Configuration(errors));
  EXPECT_EQ(messages(errors.m_listNoCoorelation), QStringList({"1/24 " + kNoGroup.arg(1).arg(24)}));
  EXPECT_TRUE(errors.m_listCoorelationWrong.empty());
}

TEST_F(ReleaseCircuits, OnlyAGroupTheResetEventRestoresSatisfiesTheCheck) {
  TPropDevice* circuit = addReleasingModule(1, 20);
  // The mask is hexadecimal with group 1 in the lowest bit, so 10 is binary 10000.
  circuit->setCorrelation_OUT("10");  // group 5
  // The other addresses of the module are not pre-release circuits and are not checked.
  panel.GetDeviceByAddr(1, 20)->setCorrelation_OUT("0");

  resetEvent()->setCorrelation_IN2("10");
  EXPECT_TRUE(panel.Check_REL_Configuration(errors));
  EXPECT_TRUE(errors.m_listNoCoorelation.empty());
  EXPECT_TRUE(errors.m_listCoorelationWrong.empty());

  // Activated by Reset, not restored: an error.
  resetEvent()->setCorrelation_IN2("0");
  resetEvent()->setCorrelation_IN1("10");
  EXPECT_FALSE(panel.Check_REL_Configuration(errors));
  EXPECT_TRUE(errors.m_listNoCoorelation.empty());
  EXPECT_EQ(messages(errors.m_listCoorelationWrong),
            QStringList({"1/24 " + kNoResetRestore.arg(1).arg(24)}));
}

TEST_F(ReleaseCircuits, EveryFaultyCircuitIsReportedAndAnErrorFailsTheCheck) {
  addReleasingModule(1, 20)->setCorrelation_OUT("0");
  // Binary 011 shares no bit with the event's 100, so this circuit is an error, while the one on
  // loop 1 stays a warning in its own list.
  addReleasingModule(2, 40)->setCorrelation_OUT("3");  // groups 1 and 2
  resetEvent()->setCorrelation_IN2("4");                // group 3 only
  EXPECT_FALSE(panel.Check_REL_Configuration(errors));
  EXPECT_EQ(messages(errors.m_listNoCoorelation), QStringList({"1/24 " + kNoGroup.arg(1).arg(24)}));
  EXPECT_EQ(messages(errors.m_listCoorelationWrong),
            QStringList({"2/44 " + kNoResetRestore.arg(2).arg(44)}));
}

TEST_F(ReleaseCircuits, AModuleWithoutItsCircuitAddressIsNotChecked) {
  // Positions 1 to 3 take addresses 20 to 22, so position 5, the circuit, does not exist and
  // neither list gets an entry.
  for (int position = 1; position <= 3; ++position)
    panel.AddDevice(1, 19 + position, TDeviceModel::Drosk_REL, true, position);
  panel.MatchDualAddressDevices();
  EXPECT_TRUE(panel.Check_REL_Configuration(errors));
  EXPECT_TRUE(errors.m_listNoCoorelation.empty());
  EXPECT_TRUE(errors.m_listCoorelationWrong.empty());
}

}  // namespace
