/*
 * Answers questions about group membership by combining hexadecimal sets bit by bit. Each query
 * reads the sets through their getters and leaves them unchanged; IsCorrelationMember builds on
 * Correlation when it needs the union of input and output.
 */
#include "model/properties/vexo/proprelation.h"

#include <algorithm>

#include "foundation/bits/hextext.h"
#include "model/properties/propmeta.h"

// The sets start as "0", the written form of the empty set, stored directly in the fields without
// going through the setters.
TPropRelation::TPropRelation(QObject* owner) : TPropBase(owner) {
  fCorrelation_IN1 = QStringLiteral("0");
  fCorrelation_IN2 = QStringLiteral("0");
  fCorrelation_OUT = QStringLiteral("0");
  fUser_Key_Type = TUserKeyType::NACs;
}

QUENBY_PROPERTY_META(TPropRelation, meta) {
  meta.Hide({"Zone", "Correlation_IN1", "Correlation_IN2", "Correlation_OUT", "Trouble_Correlation",
             "Pre_Alarm_Correlation", "SecZone"});
}

// Folds the sets pairwise: IN1 "3" and OUT "6" give "7" with logOR and "2" with logAND. With
// IncludeIN2, logAND keeps just the groups present in all three sets.
QString TPropRelation::Correlation(TLogicOperation ALogicOperation, int BitLength,
                                   bool IncludeIN2) {
  const QString out = Correlation_OUT();
  const QString in1 = Correlation_IN1();
  QString result = LogicizeHexBits(in1, out, ALogicOperation, BitLength);
  if (IncludeIN2) result = LogicizeHexBits(result, Correlation_IN2(), ALogicOperation, BitLength);
  return StripLeadingZeros(result);
}

QString TPropRelation::CorrelationDuplicate(TLogicOperation ALogicOperation, int BitLength,
                                            bool IncludeIN2) {
  QString result =
      LogicizeHexBits(Correlation_IN2(), QStringLiteral("0"), ALogicOperation, BitLength);
  // Under logOR and logAND this second pass changes nothing, as the set is combined with itself.
  if (IncludeIN2) result = LogicizeHexBits(result, Correlation_IN2(), ALogicOperation, BitLength);
  return StripLeadingZeros(result);
}

QString TPropRelation::CorrelationIN(TLogicOperation ALogicOperation) {
  return StripLeadingZeros(LogicizeHexBits(Correlation_IN1(), QStringLiteral("0"), ALogicOperation,
                                           kCorrelationInputBits));
}

QString TPropRelation::CorrelationIN2(TLogicOperation ALogicOperation) {
  return StripLeadingZeros(LogicizeHexBits(Correlation_IN2(), QStringLiteral("0"), ALogicOperation,
                                           kCorrelationInputBits));
}

// Numbers below 1 are turned away first because the lookup at the end indexes with CorrelationNum
// - 1.
bool TPropRelation::IsCorrelationMember(int CorrelationNum, quint8 MemberType) {
  if (CorrelationNum < 1) return false;
  QString set;
  switch (MemberType) {
    case 1:
      set = Correlation_IN1();
      break;
    case 2:
      set = Correlation_OUT();
      break;
    case 3:
      set = Correlation(TLogicOperation::logOR, kCorrelationInputBits, false);
      break;
    default:
      break;
  }
  // The binary digits of the set's text, reversed so that position N holds group N.
  const TBitArrayHelper bits(set, kCorrelationInputBits);
  QString binary = HexToBin(bits.HexValue());
  // Set "5" ends in binary 0101; reversed it begins 1010, so groups 1 and 3 are members and group
  // 2 is not.
  std::reverse(binary.begin(), binary.end());
  // The size test comes first, so a group number past the last digit gives false instead of an
  // index out of range.
  return binary.size() >= CorrelationNum && binary.at(CorrelationNum - 1) == QLatin1Char('1');
}
