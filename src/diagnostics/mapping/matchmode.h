#pragma once

#include "foundation/enumtype.h"
#include "foundation/types.h"

// How an installed device finds its configured counterpart: by serial number, or by device
// address in the channels whose devices carry no serial number.
QUENBY_ENUM(TMatchMode, mmBySerial, mmByAddress)

inline TMatchMode ChannelMatchMode(TChannel channel) {
  return channel == TChannel::Vexo_Tarn || channel == TChannel::Vexo_Fennic
             ? TMatchMode::mmByAddress
             : TMatchMode::mmBySerial;
}
