/*
 * Checks a subnet mask, and compares the port and address of one IP reporting account with the
 * rest of its panel. The two account checks ask the panel for accounts 1 to 8 one at a time and
 * stop at the first clash. An exception on the way ends the search and counts as no clash.
 */
#include "ui/editors/ipaccountchecks.h"

#include <array>
#include <exception>

#include "foundation/common/textroutines.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/proptcpip.h"

namespace {

constexpr int kIPAccounts = 8;

// The octets of a mask, as three-digit texts.
const QStringList& maskOctets() {
  static const QStringList octets{"255", "254", "252", "248", "240",
                                  "224", "192", "128", "000"};
  return octets;
}

std::array<int, 4> octetsOf(TPropVexoIPAccount& account) {
  return {account.IP1(), account.IP2(), account.IP3(), account.IP4()};
}

}  // namespace

bool subnetMaskValid(const QStringList& octets) {
  if (octets.size() != 4) return false;
  bool allOnesSoFar = true;
  for (const QString& text : octets) {
    const QString octet = PadLeft(text, 3, u'0');
    if (!maskOctets().contains(octet)) return false;
    if (!allOnesSoFar && octet != QLatin1String("000")) return false;
    if (octet != QLatin1String("255")) allOnesSoFar = false;
  }
  return true;
}

int ipAccountPortConflict(TVexoPanel& panel, const TPropVexoIPAccount& account,
                          const QString& portText) {
  try {
    bool isNumber = false;
    const int port = portText.trimmed().toInt(&isNumber);
    if (!isNumber) return 0;
    // The panel's own port is compared first, so a port that another account uses as well is
    // reported as 1, not 2.
    if (panel.PropTCPIP() && port == panel.PropTCPIP()->TCP_IP_Port()) return 1;
    for (int n = 1; n <= kIPAccounts; ++n) {
      if (n == account.IPAccountIndex) continue;
      TPropVexoIPAccount* other = panel.GetPropVexoIPAccounts(n);
      if (other && other->TCP_IP_Port() == port) return 2;
    }
  } catch (const std::exception&) {
    // A panel that cannot answer raises no conflict: the port is kept.
  }
  return 0;
}

bool ipAccountAddressTaken(TVexoPanel& panel, TPropVexoIPAccount& account) {
  try {
    const std::array<int, 4> address = octetsOf(account);
    // 0.0.0.0 is no address yet: the unused accounts all have it.
    if (address == std::array<int, 4>{}) return false;
    const int own = account.Account_Index();
    for (int n = 1; n <= kIPAccounts; ++n) {
      if (n == own) continue;
      TPropVexoIPAccount* other = panel.GetPropVexoIPAccounts(n);
      if (other && other != &account && octetsOf(*other) == address) return true;
    }
  } catch (const std::exception&) {
    // A panel that cannot answer holds no duplicate.
  }
  return false;
}
