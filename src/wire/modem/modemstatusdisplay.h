#pragma once

// What a modem link needs of the telephony status display: a window of the communication
// windows that follows a modem line's progress while a call is dialled or answered. The link
// attaches the line, says whether the call is being answered, and shows or hides the display.

class ModemLine;

class ModemStatusDisplay {
 public:
  virtual ~ModemStatusDisplay() = default;
  // The modem line whose progress is shown; nullptr detaches the one shown.
  virtual void SetTapiDevice(ModemLine* device) = 0;
  // Whether the display speaks of answering a call rather than of dialling one.
  virtual void SetAnswering(bool answering) = 0;
  // Shows the display with the line's current state.
  virtual void UpdateDisplay() = 0;
  virtual void HideDisplay() = 0;
  // Keeps the display above the program's other windows.
  virtual void SetStayOnTop(bool stayOnTop) = 0;
};
