#pragma once

// The devices of one loop without counterpart on the other side: installed devices the project
// does not configure, and configured devices the panel did not find. Counterparts follow the
// running channel: by address where devices carry no serial numbers, by serial number where
// they do; in any other channel every device is listed.

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/types.h"

class TVexoPanel;

struct TDeviceMismatches {
  // "Address", "Model" and, where devices carry serial numbers, "Serial Number"; translated.
  QStringList UnconfiguredHeader;
  // Per installed device without counterpart: address ("%3.3d"), model, serial number.
  QList<QStringList> Unconfigured;
  // "Address", "Serial Number" (where devices carry them), "Line 1", "Line 2"; translated.
  QStringList UninstalledHeader;
  // Per configured device without counterpart: address, serial number, the message lines.
  QList<QStringList> Uninstalled;

  // "Total = 012": the first with "Total" translated, the second as it stands.
  QString UnconfiguredTotal() const;
  QString UninstalledTotal() const;
};

// The two lists of the loop (the headers alone without either panel or with loop 0).
TDeviceMismatches FindDeviceMismatches(TVexoPanel* ActualPanel, TVexoPanel* ExpectedPanel,
                                       int LoopNum, TChannel Channel);
