/*
 * Drives a modem over a link port: commands wait in a queue and go out one at a time, each
 * finished by a result line or by its timer. Received bytes are split into lines in command mode,
 * and only watched for a lost carrier while online. A result ends the waiting command, whose
 * callback moves the dialling state on, and then the queue is pumped again. A command queued while
 * online first has to wait for the escape to command mode. Ending a call passes through closeNow,
 * which resets the timers, queue and flags together.
 */
#include "wire/modem/modemline.h"

#include <algorithm>

#include "wire/commtext.h"
#include "wire/port/linkport.h"

namespace {

struct ResultWord {
  const char* word;
  ModemResult result;
};

// The word forms of the result codes; a "CONNECT" line may name the speed after the word.
constexpr ResultWord kResultWords[] = {
    {"OK", ModemResult::Ok},
    {"CONNECT", ModemResult::Connect},
    {"RING", ModemResult::Ring},
    {"NO CARRIER", ModemResult::NoCarrier},
    {"ERROR", ModemResult::Error},
    {"NO DIALTONE", ModemResult::NoDialTone},
    {"NO DIAL TONE", ModemResult::NoDialTone},
    {"BUSY", ModemResult::Busy},
    {"NO ANSWER", ModemResult::NoAnswer},
};

struct FailureText {
  ModemResult result;
  const char* text;
};

constexpr FailureText kFailureTexts[] = {
    {ModemResult::Busy, "Line busy"},
    {ModemResult::NoDialTone, "No dial tone"},
    {ModemResult::NoAnswer, "No answer"},
    {ModemResult::NoCarrier, "No carrier"},
    {ModemResult::Error, "The modem refused the command"},
    {ModemResult::Ok, "The modem did not dial"},
    {ModemResult::Ring, "The modem did not dial"},
};

constexpr char kNoCarrier[] = "NO CARRIER";
// sizeof counts the closing zero, so 11 characters are kept for a word of 10, enough to find it
// when it arrives split over several batches.
constexpr qsizetype kDataTailKept = sizeof kNoCarrier;
// Longer than any answer a modem gives ("CONNECT 115200/V42BIS/LAPM" and the like): a line
// that reaches it is no answer, so a line that never ends holds no more than this.
constexpr qsizetype kLongestAnswerLine = 256;

bool isHangUpCommand(const QString& command) {
  const QString upper = command.trimmed().toUpper();
  return upper.startsWith(QStringLiteral("ATH")) || upper.startsWith(QStringLiteral("ATZ"));
}

}  // namespace

ModemResultLine ParseModemResult(const QString& line) {
  const QString text = line.trimmed().toUpper();
  for (const ResultWord& row : kResultWords) {
    const QLatin1String word(row.word);
    if (text == word) return {row.result, 0};
    if (row.result != ModemResult::Connect || !text.startsWith(word)) continue;
    // "CONNECT 2400", "CONNECT 2400/ARQ": the digits after the word are the speed.
    const QString rest = text.mid(word.size());
    // The exact match was ruled out above, so rest holds at least one character for front(). A
    // letter directly after the word makes it some other text.
    if (!rest.front().isSpace()) continue;
    qsizetype end = 0;
    const QString digits = rest.trimmed();
    while (end < digits.size() && digits[end].isDigit()) ++end;
    bool ok = false;
    const int speed = digits.left(end).toInt(&ok);
    // Speed 0 means that none was named; lineRead then falls back on the port's baud rate.
    return {ModemResult::Connect, ok && speed > 0 ? speed : 0};
  }
  return {};
}

// Strips blanks, control characters and DEL from both ends only, so those inside the text stay:
// "\x02 ok\r" becomes "OK".
QString ModemText(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  auto isBlankOrControl = [&text](qsizetype i) {
    const char16_t c = text[i].unicode();
    return c <= u' ' || c == 0x7F;
  };
  while (begin < end && isBlankOrControl(begin)) ++begin;
  while (end > begin && isBlankOrControl(end - 1)) --end;
  return text.mid(begin, end - begin).toUpper();
}

QString ModemFailureText(ModemResult result) {
  for (const FailureText& row : kFailureTexts)
    if (row.result == result) return sysText(row.text);
  // Results without a row in the table end here, among them the empty answer that a timeout
  // produces.
  return sysText("No answer from the modem");
}

ModemLine::ModemLine(ILinkPort* port, QObject* parent) : QObject(parent), port_(port) {
  answerTimer_.setSingleShot(true);
  retryTimer_.setSingleShot(true);
  // The wait between attempts is a minimum; a coarse timer may end it up to 5% early.
  retryTimer_.setTimerType(Qt::PreciseTimer);
  guardTimer_.setSingleShot(true);
  // The escape counts on a silence of at least the guard time: a coarse timer may end it up
  // to 5% early, and the modem then takes "+++" for call data.
  guardTimer_.setTimerType(Qt::PreciseTimer);
  // A timeout takes the same path as a real answer, so each command's callback has to cope with an
  // empty result.
  connect(&answerTimer_, &QTimer::timeout, this, [this] { answerReceived({}); });
  connect(&retryTimer_, &QTimer::timeout, this, [this] {
    if (state_ != State::RetryWait) return;
    state_ = State::Dialling;
    attempt();
  });
  connect(&guardTimer_, &QTimer::timeout, this, [this] {
    // The silence before the escape is over: "+++", then the modem's "OK" in command mode.
    online_ = false;
    // Line reading starts afresh here, so that leftovers of call data are not joined to the
    // modem's "OK".
    text_.clear();
    skippingLine_ = false;
    dataTail_.clear();
    if (port_) port_->write(QByteArrayLiteral("+++"));
    // Set directly instead of queued, because the commands already in the queue must wait for it.
    // The modem answers only after a second silence, hence the guard time on top of the usual
    // wait. Answered or not, the callback clears escaping_ and the queue moves on.
    current_ = {QStringLiteral("+++"), GuardTimeMs + CommandWaitMs,
                [this](ModemResultLine) { escaping_ = false; }};
    waiting_ = true;
    answerTimer_.start(current_.waitMs);
  });
  // Connected before any link binds the port, so a batch is read here first.
  if (port_) {
    receivedConnection_ = connect(port_, &ILinkPort::received, this, &ModemLine::received);
    // A port that went away took the call with it: a modem that comes back on that port is
    // in command mode, with no call to send data over.
    lostConnection_ = connect(port_, &ILinkPort::lost, this, [this] {
      // An idle line can still have a carrier, from a CONNECT that no dial asked for; only without
      // one is there nothing to end.
      if (state_ == State::Idle && !carrier_) return;
      state_ = State::Idle;
      endCall();
    });
  }
}

ModemLine::~ModemLine() {
  // Cut while the members used by the slots still exist; the QObject base would do it only after
  // they are destroyed.
  QObject::disconnect(receivedConnection_);
  QObject::disconnect(lostConnection_);
  QObject::disconnect(openedConnection_);
  QObject::disconnect(openFailedConnection_);
}

// ---- Received text ----

void ModemLine::received(const QByteArray& batch) {
  for (qsizetype i = 0; i < batch.size(); ++i) {
    const char c = batch[i];
    // Checked for each byte, since lineRead can switch modes in the middle of a batch: after
    // "CONNECT 2400\r" the rest of the same batch is already call data.
    if (online_) {
      dataTail_.append(c);
      if (dataTail_.endsWith(kNoCarrier)) {
        dataTail_.clear();
        lineRead(QString::fromLatin1(kNoCarrier));
        continue;
      }
      if (dataTail_.size() > kDataTailKept) dataTail_.remove(0, dataTail_.size() - kDataTailKept);
      continue;
    }
    if (c != '\r' && c != '\n') {
      // The rest of an overlong line is dropped up to its line end, where text_ is empty and so no
      // line is reported.
      if (skippingLine_) continue;
      text_.append(c);
      if (text_.size() >= kLongestAnswerLine) {
        text_.clear();
        skippingLine_ = true;
      }
      continue;
    }
    const QString line = QString::fromLatin1(text_).trimmed();
    text_.clear();
    skippingLine_ = false;
    if (!line.isEmpty()) lineRead(line);
  }
}

void ModemLine::lineRead(const QString& line) {
  const ModemResultLine answer = ParseModemResult(line);
  // The carrier, mode and speed are updated before OnLine and the command's callback run, so both
  // see the new state.
  if (answer.result == ModemResult::Connect) {
    carrier_ = true;
    online_ = true;
    dataTail_.clear();
    speed_ = answer.speed > 0 ? answer.speed : (port_ ? port_->settings().baudRate : 0);
  } else if (answer.result == ModemResult::NoCarrier) {
    carrier_ = false;
    online_ = false;
  }
  if (answer.result == ModemResult::Ring) emit progress(sysText("Ring"));
  if (OnLine) OnLine(line);
  // Only a connected call ends here. While dialling or hanging up, the same words go on below as
  // the answer to the waiting command.
  if (answer.result == ModemResult::NoCarrier && state_ == State::Connected) {
    // The other end hung up the dialled call.
    state_ = State::Idle;
    endCall();
    return;
  }
  // Unknown lines, such as the echo of a command, and RING do not answer a command, which goes on
  // waiting.
  if (waiting_ && answer.result != ModemResult::None && answer.result != ModemResult::Ring)
    answerReceived(answer);
}

// ---- Commands ----

void ModemLine::SendCommand(const QString& command) {
  // A hang-up command clears the carrier whatever the answer is, even when none comes in time.
  enqueue(command, CommandWaitMs, [this, command](ModemResultLine) {
    if (!isHangUpCommand(command)) return;
    carrier_ = false;
    online_ = false;
  });
}

void ModemLine::enqueue(const QString& command, int waitMs,
                        std::function<void(ModemResultLine)> done) {
  queue_.push_back({command, waitMs, std::move(done)});
  pump();
}

void ModemLine::pump() {
  if (waiting_ || escaping_) return;
  if (queue_.empty()) {
    // A close asked for while commands were pending is carried out once the last of them is done.
    if (closeWhenDone_) closeNow();
    return;
  }
  // The command stays in the queue: sent now, it would reach the other end as call data. The
  // answer to the escape pumps the queue again.
  if (online_) {
    escape();
    return;
  }
  current_ = std::move(queue_.front());
  queue_.pop_front();
  waiting_ = true;
  if (port_) port_->write(current_.command.toLatin1() + QByteArrayLiteral("\r\n"));
  answerTimer_.start(current_.waitMs);
}

void ModemLine::answerReceived(ModemResultLine answer) {
  if (!waiting_) return;
  waiting_ = false;
  answerTimer_.stop();
  // Moved out, with waiting_ already cleared, because the callback may queue a new command, which
  // fills current_ at once, or close the line, which empties it.
  Pending done = std::move(current_);
  current_ = {};
  if (done.done) done.done(answer);
  pump();
}

void ModemLine::escape() {
  // Holds back every queued command from the start of the silence until "+++" is answered or times
  // out; a byte written meanwhile would break the silence.
  escaping_ = true;
  guardTimer_.start(GuardTimeMs);
}

void ModemLine::ClosePort() {
  if (waiting_ || escaping_ || !queue_.empty()) {
    closeWhenDone_ = true;
    return;
  }
  closeNow();
}

// ---- Dialling ----

void ModemLine::Dial(const QString& number) {
  // A call still up or being ended is dropped at once: the new one starts on a fresh port.
  if (state_ != State::Idle) closeNow();
  number_ = number.trimmed();
  attempts_ = 0;
  // Makes a release notice still queued for an earlier call out of date; see endCall.
  ++call_;
  if (number_.isEmpty()) {
    if (OnFail) OnFail(sysText("No phone number to dial"));
    return;
  }
  state_ = State::Dialling;
  openThen([this] { attempt(); });
}

void ModemLine::openThen(const std::function<void()>& next) {
  if (!port_) {
    state_ = State::Idle;
    if (OnFail) OnFail(sysText("No port"));
    return;
  }
  if (port_->isOpen()) {
    next();
    return;
  }
  QObject::disconnect(openedConnection_);
  QObject::disconnect(openFailedConnection_);
  // Whichever of the two signals comes first cuts both connections, so a later opening of the port
  // does not start this dial again.
  openedConnection_ = connect(port_, &ILinkPort::opened, this, [this, next] {
    QObject::disconnect(openedConnection_);
    QObject::disconnect(openFailedConnection_);
    next();
  });
  openFailedConnection_ = connect(port_, &ILinkPort::openFailed, this, [this](const QString& why) {
    QObject::disconnect(openedConnection_);
    QObject::disconnect(openFailedConnection_);
    state_ = State::Idle;
    if (OnFail) OnFail(why);
  });
  port_->open();
}

void ModemLine::attempt() {
  if (state_ != State::Dialling) return;
  ++attempts_;
  emit progress(sysText("Dialing %1 (attempt %2 of %3)")
                    .arg(number_)
                    .arg(attempts_)
                    .arg(std::max(1, MaxAttempts)));
  auto dial = [this] {
    enqueue(QStringLiteral("ATDT") + number_, ConnectWaitMs, [this](ModemResultLine answer) {
      // The call may have been cancelled or lost while the modem was busy; a late answer must not
      // revive it.
      if (state_ != State::Dialling) return;
      if (answer.result == ModemResult::Connect) {
        state_ = State::Connected;
        emit progress(sysText("Connected at %1").arg(speed_));
        if (OnConnect) OnConnect(speed_);
        return;
      }
      // Any character ends a dial the modem is still making.
      if (answer.result == ModemResult::None && port_) port_->write(QByteArrayLiteral("\r"));
      attemptFailed(ModemFailureText(answer.result));
    });
  };
  if (InitCommand.isEmpty()) {
    dial();
    return;
  }
  // The init command is sent before every attempt, and anything but OK costs that attempt.
  enqueue(InitCommand, CommandWaitMs, [this, dial](ModemResultLine answer) {
    if (state_ != State::Dialling) return;
    if (answer.result == ModemResult::Ok)
      dial();
    else
      attemptFailed(answer.result == ModemResult::None ? sysText("No answer from the modem")
                                                       : ModemFailureText(answer.result));
  });
}

void ModemLine::attemptFailed(const QString& text) {
  if (state_ != State::Dialling) return;
  emit progress(text);
  // A limit below 1 counts as 1. With a limit of 3, failures 1 and 2 start the retry timer and the
  // third gives up.
  if (attempts_ < std::max(1, MaxAttempts)) {
    state_ = State::RetryWait;
    retryTimer_.start(RetryWaitMs);
    return;
  }
  state_ = State::Idle;
  closeNow();
  if (OnFail) OnFail(text);
  endCall();
}

bool ModemLine::CancelCall() {
  switch (state_) {
    case State::Idle:
      return false;
    case State::HangingUp:
      return true;
    case State::Dialling:
    case State::RetryWait:
      // The modem is stopped only while the dial command itself awaits its answer; during the init
      // command or the wait between attempts there is no dial to break off.
      if (waiting_ && current_.command.startsWith(QStringLiteral("ATD")) && port_)
        port_->write(QByteArrayLiteral("\r"));
      state_ = State::Idle;
      endCall();
      return true;
    case State::Connected:
      emit progress(sysText("Hanging up"));
      state_ = State::HangingUp;
      // Since the line is online, pump sends "+++" first and ATH0 after its answer. The call ends
      // even if the modem stays silent, because the timeout runs this callback too.
      enqueue(QStringLiteral("ATH0"), CommandWaitMs, [this](ModemResultLine) {
        state_ = State::Idle;
        endCall();
      });
      return true;
  }
  return false;
}

void ModemLine::endCall() {
  closeNow();
  // The port is closed at once, but the notice waits for the event loop, so OnPortClose does not
  // run inside the caller. If call 4 ends and Dial starts call 5 before that, the notice finds 4
  // != 5 and is dropped.
  QMetaObject::invokeMethod(
      this,
      [this, call = call_] {
        if (call != call_) return;
        emit progress(sysText("Port released"));
        if (OnPortClose) OnPortClose();
      },
      Qt::QueuedConnection);
}

void ModemLine::closeNow() {
  retryTimer_.stop();
  answerTimer_.stop();
  guardTimer_.stop();
  // Queued commands are dropped without running their callbacks, so nothing that relies on an
  // answer hears of the close.
  queue_.clear();
  current_ = {};
  waiting_ = false;
  escaping_ = false;
  closeWhenDone_ = false;
  // An opening still under way must not start a dial that has been given up.
  QObject::disconnect(openedConnection_);
  QObject::disconnect(openFailedConnection_);
  if (port_) port_->close();
  carrier_ = false;
  online_ = false;
  text_.clear();
  skippingLine_ = false;
  dataTail_.clear();
  // Callers that carry on with a call, as Dial does, set their state after this, not before.
  state_ = State::Idle;
}
