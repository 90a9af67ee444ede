#pragma once

// A Hayes AT-command modem on a pseudo-terminal with a panel simulator behind it. In command
// mode it reads command lines (echoed while E1) and answers with result words; a dial gives
// the next scripted result or "CONNECT 2400"; once a call is up the bytes pass between the
// program and the panel until "+++" with its guard times brings the modem back to command
// mode, or the call ends with "NO CARRIER". For a call-back it waits for the hang-up and the
// answer set-up ("AT&C1", "ATS0=2", "ATE1") and then rings until "ATA", or answers by itself
// after the rings that S0 names.

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

#include "sim/simpty.h"

class ModemSimulator : public QObject {
  Q_OBJECT

 public:
  explicit ModemSimulator(QObject* parent = nullptr);

  // Opens the pseudo-terminal pair; returns the path of the side a program opens.
  QString openPty();
  // The modem goes away (switched off or unplugged): its line closes.
  void unplug() { pty_.close(); }

  // The panel behind the modem: the call's bytes go to `toPanel`; the panel answers through
  // fromPanel (dropped while no call is up).
  std::function<void(const QByteArray&)> toPanel;
  void fromPanel(const QByteArray& bytes);
  // Puts a panel simulator (one with attachLine and lineBytes) behind the modem.
  template <class PanelSimulator>
  void connectPanel(PanelSimulator& panel) {
    toPanel = [&panel](const QByteArray& bytes) { panel.lineBytes(bytes); };
    panel.attachLine([this](const QByteArray& bytes) { fromPanel(bytes); });
  }

  // ---- Script ----
  // The results of the next dials, in order ("BUSY", "NO DIALTONE", "NO ANSWER", or a
  // "CONNECT ..." line); a dial with none left connects.
  std::deque<QString> dialResults;
  QString connectLine = QStringLiteral("CONNECT 2400");
  int dialDelayMs = 0;
  int guardTimeMs = 1000;
  // The panel calls back once the program has hung up and set the modem up for answering.
  bool callBack = false;
  int ringDelayMs = 100;
  int ringIntervalMs = 200;
  QByteArray ringText = QByteArrayLiteral("\r\nRING\r\n");
  int maxRings = 10;

  // ---- What happened ----
  // Every command line received in command mode, as received (no line end).
  QStringList commands;
  // Milliseconds since the simulator started at each dial command.
  std::vector<qint64> dialTimes;
  int rings = 0;
  bool online() const { return online_; }
  bool carrier() const { return carrier_; }
  // The call's bytes the program sent to the panel.
  QByteArray dataToPanel;

  // Ends the call from the far end: "NO CARRIER", back to command mode.
  void dropCarrier();
  // Writes text to the program as the modem would.
  void say(const QByteArray& text);
  // Puts a call up at once ("CONNECT ..."), as an answered call would.
  void connectCall() { goOnline(); }

 private:
  void lineBytes(const QByteArray& bytes);
  void commandBytes(const QByteArray& bytes);
  void dataBytes(const QByteArray& bytes);
  void command(const QString& line);
  void result(const char* word) { say(QByteArray("\r\n") + word + "\r\n"); }
  void goOnline();
  void ring();
  void checkCallBackSetUp();

  SimPty pty_;
  QElapsedTimer clock_;
  QByteArray line_;
  bool echo_ = true;
  int s0_ = 0;
  bool online_ = false;
  bool carrier_ = false;
  // Pluses after a silence of the guard time, and when the last call byte came.
  int pluses_ = 0;
  qint64 lastDataAt_ = -1;
  QTimer escapeTimer_;
  QTimer ringTimer_;
  bool ringing_ = false;
  // The commands since the last hang-up, while a call-back waits for its set-up.
  bool hungUp_ = false;
  QStringList sinceHangUp_;
};
