/*
 * Combines a user key's device set and group set into one hexadecimal text, the devices as first
 * operand.
 */
#include "model/properties/vexo/propuserkey.h"

QUENBY_PROPERTY_META(TPropUserKey, meta) {}

QString TPropUserKey::Correlation(TLogicOperation ALogicOperation, int BitLength) {
  const QString groups = Correlation_Groups();
  const QString devices = Correlation_Devices();
  return LogicizeHexBits(devices, groups, ALogicOperation, BitLength);
}
