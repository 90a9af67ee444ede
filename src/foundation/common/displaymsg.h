#pragma once

#include <QString>

// The notice shown once after an operation brought devices into line with the rule that
// some detector types may not be smoke-verified: device code raises the flag for every
// device it changes, and the operation shows the notice once at its end.
class TDisplayMsg {
 public:
  bool ShowVerifiedDeviceInfo() const { return FShowVerifiedDeviceInfo; }
  void SetShowVerifiedDeviceInfo(bool value) { FShowVerifiedDeviceInfo = value; }

  // Shows the notice through the prompt when the flag is set, then clears the flag.
  void DisplayInformation(const QString& aInformation);
  // The same with the notice on smoke-verified devices, translated.
  void DisplayVerifiedDeviceInformation();

 private:
  bool FShowVerifiedDeviceInfo = false;
};

// The notice on detectors that may not be smoke-verified, untranslated.
QString VerifiedDeviceInformation();

// The process-wide notice holder.
TDisplayMsg& DisplayMsg();
