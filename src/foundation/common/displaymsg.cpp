#include "foundation/common/displaymsg.h"

#include "foundation/common/prompt.h"

void TDisplayMsg::DisplayInformation(const QString& aInformation) {
  if (!FShowVerifiedDeviceInfo) return;
  prompt().information(aInformation);
  FShowVerifiedDeviceInfo = false;
}

TDisplayMsg& DisplayMsg() {
  static TDisplayMsg instance;
  return instance;
}
