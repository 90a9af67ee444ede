/*
 * Turns a status name into its list image by way of the enumerator; an unknown name and Undef give
 * the same answer.
 */
#include "diagnostics/common/statustype.h"

int StatusTypeImageIndex(const QString& statusTypeName) {
  bool known = false;
  const TStatusType type = strToEnum(statusTypeName, TStatusType::Undef, &known);
  if (!known) return -1;
  switch (type) {
    case TStatusType::Active:
      return 2;
    case TStatusType::Trouble:
      return 3;
    case TStatusType::Fault:
      return 4;
    case TStatusType::Normal:
      return 5;
    case TStatusType::Undef:
      break;
  }
  return -1;
}
