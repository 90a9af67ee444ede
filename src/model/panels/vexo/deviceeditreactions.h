#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "model/properties/propenums.h"
#include "model/properties/deviceenums.h"

class TPropBase;
class TPropDevice;
class TVexoPanel;

// What happens around an edit of a loop device, wherever it is edited (the loop configuration
// window, the loop map): before a change of the device type, a detector's base or its follow
// option takes the device out of a zone, a correlation output or a second input set, the user
// is asked (through prompt()) and No keeps the old value; after a device-type change the
// catalogue and the default notifications of the new type are applied; a serial number
// entered on the first address of a module gives its other addresses consecutive serial
// numbers; and the alternate inputs of the heat types with supervisory smoke follow
// AltOperation. The window that shows the devices hears of what it must redraw through the
// handlers below; nothing here shows a window of its own.
class TDeviceEditReactions {
 public:
  explicit TDeviceEditReactions(TVexoPanel& panel);

  // ---- What the showing window redraws (all optional) ----
  // The grid of the devices (a message line or a device type changed).
  std::function<void()> OnRefreshGrid;
  // The property sheet: the device's list of rows changed.
  std::function<void()> OnRefreshInspector;
  // A device got the notifications of its new type.
  std::function<void(TPropDevice* device)> OnNotificationsReset;
  // Shows an error; without a handler it goes to prompt().
  std::function<void(const QString& text)> OnMessage;

  // Gives the device the four handlers below and remembers its device type as the one shown.
  void Watch(TPropDevice* device);
  // Takes the four handlers off the device again.
  static void Unwatch(TPropDevice* device);

  // ---- The handlers ----
  void OnBeforeDeviceTypeChange(TPropBase* Sender, TDeviceTypes NewValue, bool& AbortChange);
  void OnBeforeFollowOptionChange(TPropBase* Sender, TDroskBaseFollowOption NewValue,
                                  bool& AbortChange);
  void OnBeforeBaseTypeChange(TPropBase* Sender, TDroskBaseType NewValue, bool& AbortChange);
  // After any property of a device was written; false for anything but a device.
  bool DeviceUpdate(TPropBase* Sender, const QString& PropName);

  // ---- Serial numbers ----
  // The serial after S: its first nine digits plus one, then their check digit;
  // "0000000000" stays. The result is longer than ten characters when the nine digits
  // overflow.
  static QString NextSerialNumber(const QString& S);
  // Ten digits whose first two are the device's family and whose last is the check digit of
  // the others, or "0000000000". A bad check digit is told when ShowErrors.
  bool CheckSerialNumber(TPropDevice& D, bool ShowErrors);
  // The next address (the child of a pair) gets the serial after X's.
  void CopySerialToChild(TPropDevice& X);
  void CopySerialToNext(TPropDevice& X);
  // Whether Count consecutive serial numbers from S keep S's first two digits (the family)
  // within ten digits.
  static bool SerialsFit(const QString& S, int Count);
  // The serial of the output pair of a multi-point module whose input block starts with
  // InputSerial: the output's family, digits 3 to 9 of InputSerial, their check digit.
  static QString OutputPairSerial(const QString& InputSerial, int OutputFamily);

  // ---- Rules shared with the other device editors ----
  // The alternate inputs of the heat types with supervisory smoke (103, 104) after
  // AltOperation changed; other types are left alone.
  static void ApplyAltOperation(TPropDevice& D);
  // Notification 1 of a device after its type changed: the type's default printer, LCD,
  // telephone and IP accounts and Contact ID code.
  static void ResetActiveNotification(TPropDevice& D);
  // The number (1 ...) of the lowest zone of a zone bit set; 0 for none.
  static int ZoneNumber(qint64 zoneBits);

  static constexpr const char* kBadCheckDigit = "Serial Number contains bad check digit!";

 private:
  void deviceTypeChanged(TPropDevice& D);
  void serialNumberChanged(TPropDevice& D);
  // Writes a serial with the device's OnUpdate detached.
  static void writeSerial(TPropDevice& D, const QString& serial);
  TPropDevice* deviceAt(const TPropDevice& onLoopOf, int address);
  void message(const QString& text);
  bool ask(const QString& text);

  TVexoPanel& fPanel;
  // The device type each watched device showed before its latest change.
  QHash<const TPropBase*, TDeviceTypes> fFormerType;
};
