/*
 * Shows a notice through the prompt only while a flag is raised and lowers it afterwards, so many
 * raisings before one call lead to one notice.
 */
#include "foundation/common/displaymsg.h"

#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"

void TDisplayMsg::DisplayInformation(const QString& aInformation) {
  if (!FShowVerifiedDeviceInfo) return;
  prompt().information(aInformation);
  FShowVerifiedDeviceInfo = false;
}

QString VerifiedDeviceInformation() {
  return QString::fromUtf16(
      u"To comply with UL 864 10th\u00a0edition, PHS/PHD and PHCOS/PHCD devices \r\ncannot be "
      u"configured as a Smoke Verified device type.\r\nPHS/PHD and PHCOS/PHCD devices that were "
      u"previously configured for \r\nSmoke Verified will be automatically changed to their "
      u"default setting.");
}

void TDisplayMsg::DisplayVerifiedDeviceInformation() {
  // The flag is tested here as well as in DisplayInformation, so the text is not built and
  // translated when there is nothing to show.
  if (FShowVerifiedDeviceInfo) DisplayInformation(TranslateString(VerifiedDeviceInformation()));
}

TDisplayMsg& DisplayMsg() {
  static TDisplayMsg instance;
  return instance;
}
