/*
 * Decodes membership text into a group set and answers which of a panel reset's two inputs names a
 * group.
 */
#include "reports/vexo/correlationbits.h"

#include "documents/transforms/dataset.h"
#include "foundation/bits/bitarrayhelper.h"

CorrelationSet CorrelationGroups(const QString& hex) {
  const TBitArrayHelper bits(hex, kCorrelationGroups);
  CorrelationSet set;
  for (int bit = 0; bit < kCorrelationGroups; ++bit) set[bit] = bits.GetBit(bit);
  return set;
}

bool InCorrelationGroup(const CorrelationSet& set, int group) {
  // The range test comes first because bitset's operator[] does not check its index; group 1 reads
  // bit 0.
  return group >= 1 && group <= kCorrelationGroups && set[group - 1];
}

QString ResetOptionOfGroup(Dataset& systemEvents, int group) {
  if (!systemEvents.locate(QStringLiteral("ID"), QStringLiteral("3003"))) return {};
  // The first input is asked first, so a group in both gives "Activate".
  if (InCorrelationGroup(CorrelationGroups(systemEvents.text(QStringLiteral("CorrelationIN1"))),
                         group))
    return QStringLiteral("Activate");
  if (InCorrelationGroup(CorrelationGroups(systemEvents.text(QStringLiteral("CorrelationIN2"))),
                         group))
    return QStringLiteral("Restore");
  return {};
}
