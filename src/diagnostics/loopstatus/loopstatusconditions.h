#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "diagnostics/loopstatus/panelstatus.h"

// The conditions list of the diagnostics window's Loop Status page: each status bit set in the
// newest loop status, dated with the status in which it was first reported.

// The index of the stored status that dates a condition set in the newest status (index 0):
// walking towards older statuses, the first one whose older neighbour has the bit clear; the
// oldest status when every one has it set. Only the 2001 newest statuses are looked at (as many
// as a history keeps). `aByte` is 0-based, `aBit` 0 the least significant; -1 for an empty
// history.
int LoopStatusOnsetIndex(const std::vector<TLoopStatusRecord>& aHistory, int aByte, int aBit);

// Whether a condition of the lookup's loop is listed: a condition of the loop card or of loop
// 1 (and an undefined one) always, a condition of loop 2, 3 or 4 only while that loop is there
// (`aPresent`: loops 2 to 4, each as the panel reports it available or as the project
// configures it). A panel reports bits of loops it does not have, such as the loop card of a
// missing loop not communicating; a panel of one loop lists none of them.
bool LoopStatusConditionListed(int aLookupLoop, const std::array<bool, 3>& aPresent);

// The row of a condition dated `aWhen` (already shown as local text): the lookup's row, or the
// caption "Lookup not found" alone when the lookup lacks the ID; nothing when the condition is
// not listed.
std::optional<TLoopStatusHistoryRow> LoopStatusConditionRow(
    TPanelStatus& aStatus, int aId, const QString& aWhen, const std::array<bool, 3>& aPresent);
