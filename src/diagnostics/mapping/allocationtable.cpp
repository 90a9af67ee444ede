/*
 * Finds, takes and releases numbers in a flat array of flags. The module table overrides the
 * virtual methods to translate: it shifts its numbers down to entries of the base table, and the
 * number found back up.
 */
#include "diagnostics/mapping/allocationtable.h"

#include <cstddef>

namespace {
// 129 - 1 = 128, so module 129 falls on entry 1 and module 628 on entry 500, the last.
constexpr int kModuleOffset = TModuleSAAllocationTable::kFirstModule - 1;
}

int TAllocationTable::GetNextItem() const {
  // The second bound keeps the search inside the array when MaxCount is set above 500; with
  // MaxCount 0 nothing is found.
  for (int i = 1; i <= FMaxCount && i < kEntries; ++i)
    if (!Table[static_cast<std::size_t>(i)]) return i;
  return -1;
}

bool TAllocationTable::InRange(int index) const { return inEntries(index); }

bool TAllocationTable::IsAllocated(int index) const {
  return inEntries(index) && Table[static_cast<std::size_t>(index)];
}

void TAllocationTable::Allocate(int index) {
  if (inEntries(index)) Table[static_cast<std::size_t>(index)] = true;
}

void TAllocationTable::Deallocate(int index) {
  if (inEntries(index)) Table[static_cast<std::size_t>(index)] = false;
}

void TAllocationTable::Clear() { Table.fill(false); }

int TModuleSAAllocationTable::GetNextItem() const {
  const int item = TAllocationTable::GetNextItem();
  // -1 passes unshifted; adding the offset would turn it into 127, which no longer reads as
  // "none".
  return item == -1 ? -1 : item + kModuleOffset;
}

bool TModuleSAAllocationTable::InRange(int index) const {
  return index >= kFirstModule && TAllocationTable::InRange(index - kModuleOffset);
}

bool TModuleSAAllocationTable::IsAllocated(int index) const {
  return InRange(index) && TAllocationTable::IsAllocated(index - kModuleOffset);
}

void TModuleSAAllocationTable::Allocate(int index) {
  if (InRange(index)) TAllocationTable::Allocate(index - kModuleOffset);
}

void TModuleSAAllocationTable::Deallocate(int index) {
  if (InRange(index)) TAllocationTable::Deallocate(index - kModuleOffset);
}
