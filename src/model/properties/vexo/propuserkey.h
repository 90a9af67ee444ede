#pragma once

#include "foundation/bits/bitarrayhelper.h"
#include "model/properties/propbase.h"

// One of the two user keys of an addressable panel: its function and the correlation groups
// it acts on, directly (Correlation_Groups) and through their member devices
// (Correlation_Devices), both hexadecimal sets with group N as bit N-1.
class TPropUserKey : public TPropBase {
 public:
  using TPropBase::TPropBase;

  // clang-format off
  QUENBY_PROPERTIES(TPropUserKey, TPropBase,
      (TUserKeyFunction, User_Key_Function),
      (QString, Correlation_Groups),
      (QString, Correlation_Devices))
  // clang-format on
  QUENBY_DECLARES_META(TPropUserKey)

  // The device set combined with the group set over BitLength bits, as the combination
  // gives it (leading zeros included).
  QString Correlation(TLogicOperation ALogicOperation, int BitLength);

  quint8 UserKeyNumber = 0;
};
