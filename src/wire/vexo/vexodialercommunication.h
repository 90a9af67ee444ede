#pragma once

#include <memory>

#include "wire/vexo/vexobasecommunication.h"

class ModemCallLog;
class ModemLine;
class ModemStatusDisplay;
class PortTrace;

// The link over a telephone modem: 2,400 baud, 8 data bits, no parity, one stop bit, on the
// modem's serial device. It dials the expected panel's modem number, and when the panel asks
// to call back it hangs up, sets the modem up to answer, answers the ring and goes on with the
// session the panel opened by calling. Frames are those of the serial line.
//
// The pauses after a call connects, around the start of a called-back session and after the
// port is released block the thread as the panel expects; tests shorten them.
class TVexoDialerCommunication : public TVexoBaseCommunication {
  Q_OBJECT

 public:
  static constexpr qint32 kBaudRate = 2400;
  // The serial port number of the modem (its device is a setting, as for any COM port).
  static constexpr int kModemPortNumber = 2;
  static constexpr int kDefaultConnectPauseMs = 1000;
  static constexpr int kDefaultCallBackPauseBeforeMs = 3000;
  static constexpr int kDefaultCallBackPauseAfterMs = 2000;
  static constexpr int kDefaultClosePortPauseMs = 3000;

  // The port is not owned; the modem line on it is.
  explicit TVexoDialerCommunication(ILinkPort* AComPort, QObject* parent = nullptr);
  ~TVexoDialerCommunication() override;

  ModemLine* TapiDevice() const { return fApdTapiDevice.get(); }
  // The telephony status display (not owned; none: nothing is shown). Its progress, the log
  // of the calls and the port's own trace and log go with each call.
  void SetTapiStatus(ModemStatusDisplay* display) { fApdTapiStatus = display; }
  ModemStatusDisplay* TapiStatus() const { return fApdTapiStatus; }
  ModemCallLog* TapiLog() const { return fApdTapiLog.get(); }
  // The modem port's trace and log, written to their files when the port closes.
  ::PortTrace* PortRecords() const { return fPortTrace.get(); }
  // The link waits for, or runs over, the panel's call-back.
  bool AutoAnswering() const { return fAutoAnswer; }

  int ConnectPauseMs = kDefaultConnectPauseMs;
  int CallBackPauseBeforeMs = kDefaultCallBackPauseBeforeMs;
  int CallBackPauseAfterMs = kDefaultCallBackPauseAfterMs;
  int ClosePortPauseMs = kDefaultClosePortPauseMs;

  void Connect() override;
  void Initialize() override;
  TConnectionType GetConnectionType() const override { return TConnectionType::ctModem; }
  void AutoAnswer() override;
  void HangUp() override;
  void ClosePort() override;
  void Dial() override;

  // ---- The modem line's events ----
  void TapiConnect(int speed);
  void TapiFail(const QString& text);
  void TapiPortClose();
  // A text line from the modem while the call-back is awaited.
  void TriggerAvail(const QString& line);

 private:
  QString PhoneNumber() const;
  void SetLine(int portNumber);
  static void Pause(int ms);
  // The display and the call log follow the modem line (nullptr: neither does).
  void AttachTelephony(ModemLine* device);
  // What the port traced of the call is added to the trace file and what it logged goes to
  // the log file (replacing it when `logDump`, else added), and both keep recording.
  void WritePortRecords(bool logDump);

  std::unique_ptr<ModemLine> fApdTapiDevice;
  ModemStatusDisplay* fApdTapiStatus = nullptr;
  std::unique_ptr<ModemCallLog> fApdTapiLog;
  std::unique_ptr<::PortTrace> fPortTrace;
  bool fAutoAnswer = false;
};
