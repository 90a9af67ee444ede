#pragma once

#include <QSharedDataPointer>
#include <cstddef>
#include <vector>

#include "model/properties/propenums.h"
#include "model/properties/propmeta.h"

class TPropDetector;

// TPropDetector::HoldsBaseAsRead, asked once per base and metadata: where a detector holds the
// base, the answer is told by the rows its metadata lays out, which detectors of a kind share.
// Each metadata asked about is held, so that none is changed in place, or freed and made again
// at its address, while its answer is kept: a detector changing its rows makes its own copy,
// which is asked about anew. Meant to last one making of a map.
class TBaseRowsAsRead {
 public:
  // Whether the detector holds `base` with its rows as a read of that base lays them.
  bool held(TPropDetector& detector, TDroskBaseType base);

 private:
  struct Rows {
    QSharedDataPointer<TPropMetaData> meta;
    TDroskBaseType base;
    bool asRead;
  };
  static constexpr std::size_t kKept = 32;
  std::vector<Rows> rows_;
};
