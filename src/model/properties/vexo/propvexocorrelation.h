#pragma once

#include "model/properties/vexo/propvexonotifications.h"

// A correlation group of an addressable panel (Correlation_Num from 1). Its metadata is that
// of every item: the user-key rows stay visible.
class TPropVexoCorrelation : public TPropVexoNotifications {
 public:
  explicit TPropVexoCorrelation(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoCorrelation, TPropVexoNotifications,
      (QString, Correlation_Name),
      (int, Activation_Count),
      (quint16, Delay),
      (bool, InSuite_Signal_Silence))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoCorrelation)

  // The number of inputs of the group, computed and stored by the owner; never relayed.
  quint16 InputCount() const { return fInputCount; }
  void setInputCount(quint16 value) { fInputCount = value; }

  int Correlation_Num = 0;

 private:
  quint16 fInputCount = 0;
};
