#include "reports/vexo/correlationbits.h"

#include "foundation/bits/bitarrayhelper.h"

CorrelationSet CorrelationGroups(const QString& hex) {
  const TBitArrayHelper bits(hex, kCorrelationGroups);
  CorrelationSet set;
  for (int bit = 0; bit < kCorrelationGroups; ++bit) set[bit] = bits.GetBit(bit);
  return set;
}

bool InCorrelationGroup(const CorrelationSet& set, int group) {
  return group >= 1 && group <= kCorrelationGroups && set[group - 1];
}
