/*
 * Plays a modem between a program on a pseudo-terminal and the simulated panel. While offline,
 * bytes are gathered into command lines and carried out; while online, they are call data passed
 * on to the panel, except for an escape sequence, which returns to command mode with the call
 * still up. For a call-back, the program hangs up and sends the answering set-up, whereupon the
 * modem rings until it is answered or gives up.
 */
#include "sim/modemsimulator.h"

namespace {
// Ringing starts only after exactly these commands in this order. They are compared with
// upper-cased lines, so they must be upper case here.
const QStringList kAnswerSetUp = {QStringLiteral("AT&C1"), QStringLiteral("ATS0=2"),
                                  QStringLiteral("ATE1")};
}  // namespace

ModemSimulator::ModemSimulator(QObject* parent) : QObject(parent) {
  clock_.start();
  connect(&pty_, &SimPty::received, this, &ModemSimulator::lineBytes);
  escapeTimer_.setSingleShot(true);
  connect(&escapeTimer_, &QTimer::timeout, this, [this] {
    // "+++" and a silence of the guard time on both sides: command mode, the call stays up.
    pluses_ = 0;
    online_ = false;
    result("OK");
  });
  connect(&ringTimer_, &QTimer::timeout, this, &ModemSimulator::ring);
}

QString ModemSimulator::openPty() { return pty_.open(); }

void ModemSimulator::say(const QByteArray& text) { pty_.write(text); }

void ModemSimulator::fromPanel(const QByteArray& bytes) {
  // What the panel sends while the modem is in command mode is lost.
  if (online_) pty_.write(bytes);
}

void ModemSimulator::dropCarrier() {
  online_ = false;
  carrier_ = false;
  pluses_ = 0;
  // Otherwise a pending escape would still report OK after the carrier is gone.
  escapeTimer_.stop();
  result("NO CARRIER");
}

void ModemSimulator::lineBytes(const QByteArray& bytes) {
  if (online_)
    dataBytes(bytes);
  else
    commandBytes(bytes);
}

void ModemSimulator::dataBytes(const QByteArray& bytes) {
  const qint64 now = clock_.elapsed();
  const bool silenceBefore = lastDataAt_ < 0 || now - lastDataAt_ >= guardTimeMs;
  const bool onlyPluses = bytes.count('+') == bytes.size();
  // The pluses may come singly, and only the first needs silence before it. With a guard time of
  // 1000, "+++" sent 1200 ms after the last data is held back, and OK follows 1000 ms later; a
  // fourth plus turns them all into data.
  if (onlyPluses && (pluses_ > 0 || silenceBefore) && pluses_ + bytes.size() <= 3) {
    pluses_ += static_cast<int>(bytes.size());
    if (pluses_ == 3) escapeTimer_.start(guardTimeMs);
    return;
  }
  // Not an escape after all: the pluses held back were call data.
  escapeTimer_.stop();
  const QByteArray data = QByteArray(pluses_, '+') + bytes;
  pluses_ = 0;
  lastDataAt_ = now;
  dataToPanel += data;
  if (toPanel) toPanel(data);
}

void ModemSimulator::commandBytes(const QByteArray& bytes) {
  for (const char c : bytes) {
    // Echoed before the command runs, so ATE0 itself is still echoed in full.
    if (echo_) pty_.write(QByteArray(1, c));
    if (c == '\n') continue;
    if (c != '\r') {
      line_.append(c);
      continue;
    }
    const QString text = QString::fromLatin1(line_).trimmed();
    line_.clear();
    if (!text.isEmpty()) command(text);
    // A command may have put the modem online; the rest of the batch is call data.
    if (online_) return;
  }
}

void ModemSimulator::command(const QString& line) {
  commands << line;
  const QString upper = line.toUpper();
  // Recorded before the command is carried out, so the ATH that starts the list is not in it.
  if (hungUp_) sinceHangUp_ << upper;
  if (upper == "AT" || upper == "AT&C1") {
    result("OK");
  } else if (upper == "ATZ") {
    echo_ = true;
    s0_ = 0;
    result("OK");
  } else if (upper == "ATE0" || upper == "ATE1") {
    echo_ = upper == "ATE1";
    result("OK");
  } else if (upper.startsWith("ATS0=")) {
    s0_ = upper.mid(5).toInt();
    result("OK");
  } else if (upper == "ATH" || upper == "ATH0") {
    carrier_ = false;
    // Only the first hang-up starts the list; a further ATH joins it as an ordinary command and
    // spoils the match.
    if (callBack && !hungUp_) {
      hungUp_ = true;
      sinceHangUp_.clear();
    }
    result("OK");
  } else if (upper == "ATA") {
    if (ringing_) {
      goOnline();
    } else {
      result("NO CARRIER");
    }
  } else if (upper.startsWith("ATD")) {
    dialTimes.push_back(clock_.elapsed());
    // Queued results are used up one per dial; once they run out, connectLine decides.
    QString outcome = connectLine;
    if (!dialResults.empty()) {
      outcome = dialResults.front();
      dialResults.pop_front();
    }
    QTimer::singleShot(dialDelayMs, this, [this, outcome] {
      if (outcome.startsWith("CONNECT")) {
        connectLine = outcome;
        goOnline();
      } else {
        say("\r\n" + outcome.toLatin1() + "\r\n");
      }
    });
  } else {
    result("ERROR");
  }
  checkCallBackSetUp();
}

void ModemSimulator::checkCallBackSetUp() {
  // Runs after each command. A further command mixed into the set-up makes the lists differ, and
  // no call comes.
  if (!callBack || !hungUp_ || ringing_ || sinceHangUp_ != kAnswerSetUp) return;
  ringing_ = true;
  rings = 0;
  QTimer::singleShot(ringDelayMs, this, [this] {
    // ATA may have answered during the delay, and a ring must not follow then.
    if (!ringing_) return;
    ring();
    ringTimer_.start(ringIntervalMs);
  });
}

void ModemSimulator::ring() {
  if (!ringing_) return;
  if (rings >= maxRings) {
    ringTimer_.stop();
    ringing_ = false;
    return;
  }
  // S0 answers by itself once that many rings went unanswered.
  if (s0_ > 0 && rings >= s0_) {
    goOnline();
    return;
  }
  ++rings;
  say(ringText);
}

void ModemSimulator::goOnline() {
  ringTimer_.stop();
  // An answered call-back is used up, so the next ATH is a plain hang-up.
  if (ringing_) {
    ringing_ = false;
    callBack = false;
    hungUp_ = false;
  }
  carrier_ = true;
  online_ = true;
  pluses_ = 0;
  lastDataAt_ = clock_.elapsed();
  say("\r\n" + connectLine.toLatin1() + "\r\n");
}
