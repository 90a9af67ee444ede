/*
 * Checks the rules behind the TCP/IP rows: which four octets form a subnet mask, and whether an
 * account's port or address collides with others. The mask test feeds plain octet lists; the
 * account test works on a real panel and rewrites the addresses step by step, so its later checks
 * build on the earlier ones.
 */
#include "ui/editors/ipaccountchecks.h"

#include <gtest/gtest.h>

#include "ui/editors/portedpanel.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/proptcpip.h"

namespace {

TEST(SubnetMask, OnlyLeadingOnesFollowedByZerosPass) {
  const struct {
    QStringList octets;
    bool valid;
  } cases[] = {
      {{"255", "255", "240", "0"}, true},
      {{"0", "0", "0", "0"}, true},
      {{"255", "255", "255", "0"}, true},
      {{"255", "255", "255", "255"}, true},
      {{"255", "255", "255", "000"}, true},
      {{"255", "254", "0", "00"}, true},
      {{"255", "0", "255", "0"}, false},     // ones after a zero octet
      {{"255", "255", "253", "0"}, false},   // no mask octet
      {{"255", "255", "0", "255"}, false},
      {{"255", "240", "128", "0"}, false},   // a partial octet after a partial one
      {{"255", "255", "0255", "0"}, false},  // four digits are no octet
      {{"255", "255", "0"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.octets.join('.').toStdString());
    EXPECT_EQ(subnetMaskValid(c.octets), c.valid);
  }
}

TEST(IPAccountChecks, PortAndAddressAgainstThePanelAndTheOtherAccounts) {
  ProjectFolder folder;
  PortedPanel opened(folder);
  TVexoPanel& panel = *opened.panel;
  TPropVexoIPAccount& account = *panel.GetPropVexoIPAccounts(3);

  const struct {
    const char* typed;
    int conflict;
  } ports[] = {
      {"3000", 1},  // the panel's own port
      {"4005", 2},  // account 5's port
      {"4003", 0},  // the account's own port
      {"5000", 0},
      {"abc", 0},
      {"", 0},
  };
  for (const auto& c : ports) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ipAccountPortConflict(panel, account, c.typed), c.conflict);
  }

  const auto setAddress = [](TPropVexoIPAccount& a, int o1, int o2, int o3, int o4) {
    a.setIP1(o1);
    a.setIP2(o2);
    a.setIP3(o3);
    a.setIP4(o4);
  };
  for (int n = 1; n <= 8; ++n) setAddress(*panel.GetPropVexoIPAccounts(n), 10, 0, 0, n);
  EXPECT_FALSE(ipAccountAddressTaken(panel, account));
  setAddress(*panel.GetPropVexoIPAccounts(7), 10, 0, 0, 3);
  EXPECT_TRUE(ipAccountAddressTaken(panel, account));
  EXPECT_TRUE(ipAccountAddressTaken(panel, *panel.GetPropVexoIPAccounts(7)));
  // Unused accounts share 0.0.0.0 without being duplicates.
  setAddress(account, 0, 0, 0, 0);
  setAddress(*panel.GetPropVexoIPAccounts(7), 0, 0, 0, 0);
  EXPECT_FALSE(ipAccountAddressTaken(panel, account));
}

}  // namespace
