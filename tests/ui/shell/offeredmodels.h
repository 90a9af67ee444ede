#pragma once

// The panel models the program offers, taken from its own Add Panel tables.

#include <set>
#include <vector>

#include "foundation/enumtype.h"
#include "foundation/types.h"
#include "ui/shell/addpaneltypes.h"

struct OfferedModel {
  TPanelType type;
  TChannel channel;  // the first channel that offers it
};

// The models of every channel's Add Panel items tagged `firstTag` to `lastTag` (conventional
// 3 to 8, addressable 9 to 11), each once.
inline std::vector<OfferedModel> offeredModels(int firstTag, int lastTag) {
  std::vector<OfferedModel> out;
  std::set<TPanelType> seen;
  for (int c = 0; c < enumType<TChannel>().count(); ++c)
    for (int tag = firstTag; tag <= lastTag; ++tag) {
      const auto channel = static_cast<TChannel>(c);
      if (const std::optional<TPanelType> type = AddPanelTypeOf(tag, channel))
        if (seen.insert(*type).second) out.push_back({*type, channel});
    }
  return out;
}
