#pragma once

// ModemLine: a Hayes AT-command modem on a serial port, the telephone line of both panel
// families. It dials with retries and waits, hangs a call up, and sends the plain commands the
// links use to answer a panel's call-back. Whether a call is up (carrier) comes from the
// modem's own result lines ("CONNECT" on, "NO CARRIER" or a hang-up off), because a
// pseudo-terminal and many USB modems offer no carrier-detect line.
//
// The port is not owned: the link reads and writes the call's data on it directly, the modem
// line only watches what arrives while no call data flows. Commands go out one at a time, each
// after the modem answered the one before (or its wait ran out); a command given while call
// data flows first brings the modem back to command mode with the "+++" escape and its guard
// times. Every wait is a setting, so tests run in milliseconds. Everything runs on the thread
// that owns the port.

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>

class ILinkPort;

// The result codes a modem answers with, in their word form.
enum class ModemResult { None, Ok, Connect, Ring, NoCarrier, Error, NoDialTone, Busy, NoAnswer };

struct ModemResultLine {
  ModemResult result = ModemResult::None;
  // The line speed a "CONNECT" line names; 0 when it names none.
  int speed = 0;
};

// Reads one line from the modem (without its line end); any other text is ModemResult::None.
ModemResultLine ParseModemResult(const QString& line);

// A text from the modem as the answering links compare it: without leading and trailing
// blanks and control characters, in upper case ("  ring\r\n" reads "RING").
QString ModemText(const QString& text);

// The text a failed dial reports for a result (or for no result at all within the wait).
QString ModemFailureText(ModemResult result);

class ModemLine : public QObject {
  Q_OBJECT

 public:
  enum class State {
    Idle,       // no call of the modem line's own (an answered call may still be up)
    Dialling,   // a dial attempt, its initialisation included, is under way
    RetryWait,  // between two dial attempts
    Connected,  // a dialled call is up
    HangingUp,  // a dialled call is being ended
  };

  static constexpr int kDefaultMaxAttempts = 3;
  static constexpr int kDefaultAnsRings = 2;
  static constexpr int kDefaultRetryWaitMs = 5000;
  static constexpr int kDefaultConnectWaitMs = 60000;
  static constexpr int kDefaultCommandWaitMs = 3000;
  static constexpr int kDefaultGuardTimeMs = 1000;

  explicit ModemLine(ILinkPort* port, QObject* parent = nullptr);
  ~ModemLine() override;

  // ---- Settings ----
  // Dial attempts of one Dial (at least one is made).
  int MaxAttempts = kDefaultMaxAttempts;
  // Rings before the modem answers by itself in answer mode (the links set it with ATS0).
  int AnsRings = kDefaultAnsRings;
  // The pause between two dial attempts.
  int RetryWaitMs = kDefaultRetryWaitMs;
  // How long a dial attempt waits for the modem's result.
  int ConnectWaitMs = kDefaultConnectWaitMs;
  // How long any other command waits for the modem's answer.
  int CommandWaitMs = kDefaultCommandWaitMs;
  // The silence before and after the "+++" escape.
  int GuardTimeMs = kDefaultGuardTimeMs;
  // Sent before each dial attempt (nothing when empty).
  QString InitCommand = QStringLiteral("ATZ");
  // The serial port number (COM1 is 1) whose device the modem is on.
  int PortNumber = 1;

  // ---- State ----
  State state() const { return state_; }
  bool Connected() const { return state_ == State::Connected; }
  // Whether a call is up, dialled or answered.
  bool Carrier() const { return carrier_; }
  // The speed the modem reported for the call (the port's speed when it named none).
  int Speed() const { return speed_; }
  // The bytes the line holds of what it has not read to an end yet.
  qsizetype HeldBytes() const { return text_.size() + dataTail_.size(); }
  // The attempt under way or last made by the current Dial.
  int Attempts() const { return attempts_; }
  ILinkPort* Port() const { return port_; }

  // ---- Operations ----
  // Opens the port when needed and dials `number`, up to MaxAttempts times with RetryWaitMs
  // between attempts. The outcome is OnConnect or, after the last attempt, OnFail followed by
  // OnPortClose.
  void Dial(const QString& number);
  // Ends the modem line's own call: a dial under way is abandoned, a connected call hung up
  // ("ATH0" after the escape). False when there is no such call. The port is closed once the
  // call is down, and OnPortClose follows from the event loop.
  bool CancelCall();
  // Queues an AT command; it goes out followed by CR LF once the commands before it are done.
  void SendCommand(const QString& command);
  // Closes the port, after the queued commands when some are still to go out.
  void ClosePort();

  // ---- Events ----
  // The dialled call is up, at `speed` bits per second.
  std::function<void(int speed)> OnConnect;
  // The last dial attempt failed; `text` says why.
  std::function<void(const QString& text)> OnFail;
  // The modem line has ended its call and released the port (not raised when a new Dial
  // came first: the port is that call's then).
  std::function<void()> OnPortClose;
  // Every text line the modem sends while no call data flows, after the modem line has read
  // it (Carrier() already tells a "CONNECT" line's call).
  std::function<void(const QString& line)> OnLine;

 signals:
  // A step of the line's calls in words, for its status display and its log.
  void progress(const QString& text);

 private:
  struct Pending {
    QString command;
    int waitMs = 0;
    std::function<void(ModemResultLine)> done;
  };

  void received(const QByteArray& batch);
  void lineRead(const QString& line);
  void enqueue(const QString& command, int waitMs, std::function<void(ModemResultLine)> done);
  void pump();
  void answerReceived(ModemResultLine answer);
  void escape();
  void attempt();
  void attemptFailed(const QString& text);
  void openThen(const std::function<void()>& next);
  // Ends the dialled call: closes the port and raises OnPortClose from the event loop.
  void endCall();
  void closeNow();

  ILinkPort* port_;
  QMetaObject::Connection receivedConnection_;
  QMetaObject::Connection lostConnection_;
  QMetaObject::Connection openedConnection_;
  QMetaObject::Connection openFailedConnection_;
  State state_ = State::Idle;
  bool carrier_ = false;
  // Call data flows: bytes belong to the link, only "NO CARRIER" is looked for.
  bool online_ = false;
  int speed_ = 0;
  int attempts_ = 0;
  // Counts the Dials, so that the port release of an earlier call is told of no later one.
  int call_ = 0;
  QString number_;
  QByteArray text_;      // a line being received
  bool skippingLine_ = false;  // a line too long for any answer, read to its end and dropped
  QByteArray dataTail_;  // the end of the call data, where "NO CARRIER" may begin
  std::deque<Pending> queue_;
  bool waiting_ = false;
  bool escaping_ = false;
  bool closeWhenDone_ = false;
  Pending current_;
  QTimer answerTimer_;
  QTimer retryTimer_;
  QTimer guardTimer_;
};
