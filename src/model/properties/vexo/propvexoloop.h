#pragma once

#include "model/properties/propbase.h"

// One signalling loop of an addressable panel (LoopNum 1 to 4, set by the owner). Captions
// and value texts are the names themselves.
class TPropVexoLoop : public TPropBase {
 public:
  explicit TPropVexoLoop(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoLoop, TPropBase,
      (TNoYes, Mapping),
      (TClassType, Loop_Class),
      (TLoopFastGroupRange, Fast_Group_Range))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoLoop)

  int LoopNum = 0;
};
