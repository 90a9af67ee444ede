/*
 * Puts the simulated panel on a serial line. Incoming bytes are gathered between flags, unescaped
 * and checked against their checksum, and a good request goes to the panel. Its reply then meets
 * at most one injected fault, is framed, and passes in turn through the hold, the slow-line queue
 * and the writer, which is the pseudo-terminal or an attached modem.
 */
#include "sim/convsimulator.h"

#include <utility>

#include <QRandomGenerator>

namespace {
constexpr quint8 kFlag = 0x7E;
constexpr quint8 kEscape = 0x7D;

// 0x7E goes out as 7D 5E and 0x7D as 7D 5D. No flag byte can then occur inside a frame, which lets
// the receiver take each 0x7E as a boundary.
void appendEscaped(QByteArray& out, quint8 b) {
  if (b == kFlag || b == kEscape) {
    out.append(static_cast<char>(kEscape));
    out.append(static_cast<char>(b ^ 0x20));
  } else {
    out.append(static_cast<char>(b));
  }
}
}  // namespace

ConvSimulator::ConvSimulator(QObject* parent) : QObject(parent) {
  connect(&pty_, &SimPty::received, this, &ConvSimulator::lineBytes);
  connect(&slowTimer_, &QTimer::timeout, this, &ConvSimulator::sendNextByte);
}

void ConvSimulator::releaseReplies() {
  // Cleared before sending, or send would put the bytes straight back into the held ones.
  holding_ = false;
  const QByteArray held = std::exchange(held_, QByteArray());
  if (!held.isEmpty()) send(held);
}

void ConvSimulator::dropHeldReplies() {
  holding_ = false;
  held_.clear();
}

void ConvSimulator::send(const QByteArray& bytes) {
  if (holding_) {
    held_.append(bytes);
    return;
  }
  // Bytes still queued force the slow path even when the delay has been set back to 0; otherwise a
  // new reply would overtake the rest of an earlier one.
  if (byteDelayMs <= 0 && slowBytes_.isEmpty()) {
    writeLine(bytes);
    return;
  }
  slowBytes_.append(bytes);
  if (!slowTimer_.isActive()) slowTimer_.start(byteDelayMs);
}

void ConvSimulator::sendNextByte() {
  // The timer stops one tick after the last byte, so a reply queued in between keeps the spacing.
  if (slowBytes_.isEmpty()) {
    slowTimer_.stop();
    return;
  }
  const QByteArray next = slowBytes_.left(1);
  slowBytes_.remove(0, 1);
  writeLine(next);
}

void ConvSimulator::writeLine(const QByteArray& bytes) {
  if (lineWriter_)
    lineWriter_(bytes);
  else
    pty_.write(bytes);
}

QString ConvSimulator::openPty() { return pty_.open(); }

// Feeds the bits in from the highest down, starting from 0 with polynomial 0x1021. The single byte
// 0x01 gives 0x1021: seven zero bits change nothing, and the last one triggers the XOR.
quint16 ConvSimulator::crc(const QByteArray& bytes) {
  quint16 value = 0;
  for (const char c : bytes) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool in = (static_cast<quint8>(c) >> bit) & 1;
      const bool top = value & 0x8000;
      value = static_cast<quint16>(value << 1);
      if (in != top) value ^= 0x1021;
    }
  }
  return value;
}

QByteArray ConvSimulator::frame(const QByteArray& dataStream, bool flipCrc) {
  // The checksum covers the data before escaping, and its own two bytes are escaped like the rest.
  quint16 sum = crc(dataStream);
  if (flipCrc) sum ^= 0x00FF;
  QByteArray out(1, static_cast<char>(kFlag));
  for (const char c : dataStream) appendEscaped(out, static_cast<quint8>(c));
  appendEscaped(out, static_cast<quint8>(sum >> 8));
  appendEscaped(out, static_cast<quint8>(sum & 0xFF));
  out.append(static_cast<char>(kFlag));
  return out;
}

// The state lives in members, so a frame may arrive in pieces over several calls. Bytes outside a
// frame are ignored.
void ConvSimulator::lineBytes(const QByteArray& bytes) {
  for (const char c : bytes) {
    const quint8 b = static_cast<quint8>(c);
    if (b != kFlag) {
      if (inFrame_) buffer_.append(c);
      continue;
    }
    // A flag right after an opening flag opens the frame again instead of ending an empty one. A
    // closing flag does not open the next frame, which needs its own.
    if (!inFrame_ || buffer_.isEmpty()) {
      inFrame_ = true;
      buffer_.clear();
      continue;
    }
    inFrame_ = false;
    QByteArray body;
    for (qsizetype i = 0; i < buffer_.size(); ++i) {
      quint8 v = static_cast<quint8>(buffer_[i]);
      if (v == kEscape && i + 1 < buffer_.size()) v = static_cast<quint8>(buffer_[++i]) ^ 0x20;
      body.append(static_cast<char>(v));
    }
    buffer_.clear();
    // The shortest request is a length, a command and two checksum bytes.
    if (body.size() < 4) {
      ++badRequests_;
      continue;
    }
    const QByteArray data = body.left(body.size() - 2);
    const quint16 sum = static_cast<quint16>((static_cast<quint8>(body[body.size() - 2]) << 8) |
                                             static_cast<quint8>(body[body.size() - 1]));
    if (sum != crc(data)) {
      ++badRequests_;
      continue;
    }
    handleRequest(data);
  }
}

void ConvSimulator::handleRequest(const QByteArray& dataStream) {
  QByteArray reply = panel.answer(dataStream);
  // Silence the test asked for, such as a terminate request left unanswered, is counted here too.
  if (reply.isEmpty()) {
    ++badRequests_;
    return;
  }
  // The panel has already carried out and logged the request; only the reply is lost. After
  // answerOnly(2) the third request finds 2 >= 2 and gets nothing, and no queued fault is used up.
  if (answerLimit_ >= 0 && answered_++ >= answerLimit_) return;
  bool flip = false;
  int copies = 1;
  if (!faults_.empty()) {
    const Fault fault = faults_.front();
    faults_.pop_front();
    switch (fault.kind) {
      case FaultKind::None:
        break;
      case FaultKind::Drop:
        return;
      case FaultKind::CrcFlip:
        flip = true;
        break;
      case FaultKind::Refuse:
        reply = ConvSimPanel::reply(QByteArray::fromHex("FF") + QByteArray(1, static_cast<char>(fault.value)));
        break;
      case FaultKind::Short:
        // mid(1) skips the old length byte and reply works out a new one, so the frame stays well
        // formed. A 32-byte status reply cut by 5 keeps 26 data bytes.
        reply = ConvSimPanel::reply(reply.mid(1, std::max<qsizetype>(0, reply.size() - 1 - fault.value)));
        break;
      case FaultKind::Repeat:
        copies = 2;
        break;
      case FaultKind::Random: {
        QRandomGenerator random(static_cast<quint32>(fault.value));
        QByteArray data(random.bounded(0, 48), '\0');
        for (char& c : data) c = static_cast<char>(random.bounded(256));
        reply = ConvSimPanel::reply(data);
        break;
      }
      case FaultKind::Stale:
        send(frame(ConvSimPanel::reply(QByteArray(33, '\x21'))));
        break;
      case FaultKind::Answer:
        reply = ConvSimPanel::reply(QByteArray(1, static_cast<char>(fault.value >> 8)) +
                                    QByteArray(1, static_cast<char>(fault.value & 0xFF)));
        break;
      // The true reply leaves here, and the unrelated block takes its place in the final send.
      case FaultKind::Trailing:
        send(frame(reply));
        reply = ConvSimPanel::reply(QByteArray(33, '\x21'));
        break;
      case FaultKind::Late:
        QTimer::singleShot(fault.value, this, [this, copy = frame(reply)] { send(copy); });
        break;
    }
  }
  for (int i = 0; i < copies; ++i) send(frame(reply, flip));
}
