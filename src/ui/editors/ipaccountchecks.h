#pragma once

// The network checks of the object inspector's IP rows, without windows: a subnet mask typed
// into the four octet fields, and the port and address of an IP reporting account against
// the rest of its panel.

#include <QString>
#include <QStringList>

class TPropVexoIPAccount;
class TVexoPanel;

// Whether the four octet texts form a subnet mask: each octet one of the mask values (a text
// shorter than three characters is read with leading zeros, so "0" is "000"), and no octet
// other than 0 after one other than 255.
bool subnetMaskValid(const QStringList& octets);

// The conflict of a port typed for an IP account: 1 when it is the panel's own TCP/IP port,
// 2 when another account of the panel (1 to 8) reports to it, 0 otherwise and for a text that
// is no number.
int ipAccountPortConflict(TVexoPanel& panel, const TPropVexoIPAccount& account,
                          const QString& portText);

// Whether another IP account of the panel (1 to 8, other than the account's own
// Account_Index) has the same four octets; 0.0.0.0, the address of an unused account, is
// taken by none.
bool ipAccountAddressTaken(TVexoPanel& panel, TPropVexoIPAccount& account);
