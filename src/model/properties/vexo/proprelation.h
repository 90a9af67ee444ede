#pragma once

// Membership of an addressable-panel item: its zones, its input and output roles in the
// correlation groups, its trouble and pre-alarm correlations and its user-key membership.
//
// A correlation set is hexadecimal text, most significant digit first, group N being bit N-1
// and "0" the empty set. The setters keep the text as given (leading zeros stay); the set
// operations below return their results without leading zeros.

#include "foundation/bits/bitarrayhelper.h"
#include "model/properties/propbase.h"

class TPropRelation : public TPropBase {
 public:
  explicit TPropRelation(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropRelation, TPropBase,
      (qint64, Zone),
      (qint64, SecZone),
      (QString, Correlation_IN1),
      (QString, Correlation_IN2),
      (QString, Correlation_OUT),
      (qint64, Trouble_Correlation),
      (qint64, PRE_ALARM_Correlation, plain, "Pre_Alarm_Correlation"),
      (qint64, User_Key),
      (TUserKeyType, User_Key_Type),
      (qint64, User_Key_Function))
  // clang-format on
  QUENBY_DECLARES_META(TPropRelation)

  // The groups in which the item takes part, over BitLength bits: the first input set
  // combined with the output set, then with the second input set when IncludeIN2.
  QString Correlation(TLogicOperation ALogicOperation, int BitLength, bool IncludeIN2);
  // The second input set alone (with logAND: "0").
  QString CorrelationDuplicate(TLogicOperation ALogicOperation, int BitLength, bool IncludeIN2);
  // An input set normalised over the 199 groups.
  QString CorrelationIN(TLogicOperation ALogicOperation);
  QString CorrelationIN2(TLogicOperation ALogicOperation);
  // Whether the item is in group CorrelationNum (from 1) as MemberType 1 (first input set),
  // 2 (output set) or 3 (first input or output set); false for any other member type and for
  // group numbers below 1.
  bool IsCorrelationMember(int CorrelationNum, quint8 MemberType);
};

// The number of correlation groups an input set covers.
inline constexpr int kCorrelationInputBits = 199;
