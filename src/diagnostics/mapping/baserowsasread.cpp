/*
 * Looks an answer up by base and metadata address, and asks the detector only when no kept row
 * matches.
 */
#include "diagnostics/mapping/baserowsasread.h"

#include "model/properties/vexo/propdetector.h"

bool TBaseRowsAsRead::held(TPropDetector& detector, TDroskBaseType base) {
  if (detector.HeldBase() != base) return false;
  const QSharedDataPointer<TPropMetaData>& meta = detector.SharedMeta();
  for (const Rows& rows : rows_)
    if (rows.meta.constData() == meta.constData() && rows.base == base) return rows.asRead;
  const bool asRead = detector.HoldsBaseAsRead(base);
  // Once 32 answers are kept, further ones are worked out at each call and not stored.
  if (rows_.size() < kKept) rows_.push_back({meta, base, asRead});
  return asRead;
}
