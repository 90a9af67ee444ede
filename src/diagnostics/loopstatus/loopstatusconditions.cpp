#include "diagnostics/loopstatus/loopstatusconditions.h"

#include <algorithm>

#include "foundation/common/panelvalues.h"
#include "foundation/translation/resstrings.h"

namespace {

// The walk compares no further than the status at this index with its older neighbour: as many
// statuses as a history keeps.
constexpr int kOnsetWalkLimit = 2000;

}  // namespace

int LoopStatusOnsetIndex(const std::vector<TLoopStatusRecord>& aHistory, int aByte, int aBit) {
  // A longer history (edited by hand) is dated by the oldest status looked at, never by one
  // that has the bit clear.
  const int count = std::min(static_cast<int>(aHistory.size()), kOnsetWalkLimit + 1);
  if (count == 0) return -1;
  for (int k = 0; k + 1 < count; ++k)
    if (!TestBit(aHistory[k + 1][aByte], aBit)) return k;
  return count - 1;
}

bool LoopStatusConditionListed(int aLookupLoop, const std::array<bool, 3>& aPresent) {
  if (aLookupLoop < 2) return true;
  return aLookupLoop <= 4 && aPresent[static_cast<size_t>(aLookupLoop - 2)];
}

std::optional<TLoopStatusHistoryRow> LoopStatusConditionRow(
    TPanelStatus& aStatus, int aId, const QString& aWhen, const std::array<bool, 3>& aPresent) {
  std::optional<TLoopStatusHistoryRow> row = aStatus.LookupRow(aId, aWhen);
  if (!row) {
    TLoopStatusHistoryRow missing;
    missing.id = aId;
    missing.caption = TranslateString(QStringLiteral("Lookup not found"));
    return missing;
  }
  if (!LoopStatusConditionListed(row->loop, aPresent)) return std::nullopt;
  return row;
}
