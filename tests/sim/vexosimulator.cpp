/*
 * Plays the panel's end of the link. TCP packets and serial frames are cut out of their byte
 * streams by separate readers, which pass the bare data stream to handleRequest; that takes the
 * reply from panel, lets at most one injected fault change it or its sending, and answers on the
 * line the request came by. Both lines share the fault lists, the count of answers and held_, so a
 * joined reply goes out with the next one sent on either line. Incomplete input stays buffered
 * until more arrives.
 */
#include "sim/vexosimulator.h"

#include <optional>
#include <utility>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
constexpr quint8 kStart = 0x7E;
constexpr quint8 kEnd = 0x7C;
constexpr quint8 kEscape = 0x7D;

// Escaping leaves no start or end byte inside a frame: 0x7E goes out as 7D 5E, 0x7C as 7D 5C and
// 0x7D itself as 7D 5D.
void appendEscaped(QByteArray& out, quint8 b) {
  if (b == kStart || b == kEnd || b == kEscape) {
    out.append(static_cast<char>(kEscape));
    out.append(static_cast<char>(b ^ 0x20));
  } else {
    out.append(static_cast<char>(b));
  }
}
}  // namespace

VexoSimulator::VexoSimulator(QObject* parent) : QObject(parent) {}

VexoSimulator::~VexoSimulator() = default;

// Bit by bit, so the simulator shares no code with the link it talks to.
quint16 VexoSimulator::crc(const QByteArray& bytes) {
  quint16 value = 0x2112;
  for (const char c : bytes) {
    value ^= static_cast<quint8>(c);
    // 0xA001 is the polynomial 0x8005 with its bits reversed, which is why the value moves right,
    // low bit first.
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001 : value >> 1;
  }
  return value;
}

QByteArray VexoSimulator::frame(const QByteArray& dataStream, bool flipCrc) {
  quint16 sum = crc(dataStream);
  if (flipCrc) sum ^= 0x00FF;
  QByteArray out(1, static_cast<char>(kStart));
  for (const char c : dataStream) appendEscaped(out, static_cast<quint8>(c));
  appendEscaped(out, static_cast<quint8>(sum >> 8));
  appendEscaped(out, static_cast<quint8>(sum & 0xFF));
  out.append(static_cast<char>(kEnd));
  return out;
}

quint16 VexoSimulator::listenTcp() {
  server_ = new QTcpServer(this);
  if (!server_->listen(QHostAddress::LocalHost, 0)) return 0;
  connect(server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QTcpSocket::disconnected, this, [this, socket] { tcpClientGone(socket); });
      if (oneConnectionAtATime && tcpClientConnected()) {
        waiting_.push_back(socket);
        continue;
      }
      if (client_) client_->deleteLater();
      serveTcpClient(socket);
    }
  });
  return server_->serverPort();
}

bool VexoSimulator::tcpClientConnected() const {
  return client_ && client_->state() == QAbstractSocket::ConnectedState;
}

void VexoSimulator::dropTcpClient() {
  if (client_) client_->disconnectFromHost();
}

void VexoSimulator::serveTcpClient(QTcpSocket* socket) {
  client_ = socket;
  // A half packet left by the client before would otherwise be taken as the start of this one's
  // first packet.
  tcpBuffer_.clear();
  connect(socket, &QTcpSocket::readyRead, this, &VexoSimulator::tcpBytes);
  // What a waiting client sent before its turn is answered now.
  if (socket->bytesAvailable() > 0) tcpBytes();
}

void VexoSimulator::tcpClientGone(QTcpSocket* socket) {
  // Replaced and waiting sockets report here too; only the loss of the served one frees the place
  // for the next.
  if (socket != client_) return;
  client_ = nullptr;
  while (!waiting_.empty()) {
    QPointer<QTcpSocket> next = waiting_.front();
    waiting_.pop_front();
    if (next && next->state() == QAbstractSocket::ConnectedState) {
      serveTcpClient(next);
      return;
    }
  }
}

void VexoSimulator::closePty() {
  if (pty_) pty_->close();
}

QString VexoSimulator::openPty() {
  pty_ = new SimPty(this);
  connect(pty_, &SimPty::received, this, &VexoSimulator::serialBytes);
  return pty_->open();
}

void VexoSimulator::tcpBytes() {
  if (!client_) return;
  tcpBuffer_.append(client_->readAll());
  while (tcpBuffer_.size() >= 2) {
    const int length = (static_cast<quint8>(tcpBuffer_[0]) << 8) | static_cast<quint8>(tcpBuffer_[1]);
    // The length counts its own two bytes, so 00 06 means four more follow. Below 4 there is no
    // room for the tag and command, and a length of 0 would take nothing off the buffer and loop
    // for ever. The rest is dropped because the next packet's start is unknown.
    if (length < 4) {
      ++badRequests_;
      tcpBuffer_.clear();
      return;
    }
    if (tcpBuffer_.size() < length) return;
    const QByteArray request = tcpBuffer_.left(length);
    tcpBuffer_.remove(0, length);
    handleRequest(Line::Tcp, request);
  }
}

void VexoSimulator::serialBytes(const QByteArray& bytes) {
  for (const char c : bytes) {
    const quint8 b = static_cast<quint8>(c);
    if (!inFrame_) {
      if (b == kStart) {
        inFrame_ = true;
        serialBuffer_.clear();
      }
      continue;
    }
    // The end byte is sought before unescaping, since an escaped 0x7C arrives as 7D 5C.
    if (b != kEnd) {
      serialBuffer_.append(c);
      continue;
    }
    inFrame_ = false;
    QByteArray body;
    for (qsizetype i = 0; i < serialBuffer_.size(); ++i) {
      quint8 v = static_cast<quint8>(serialBuffer_[i]);
      if (v == kEscape && i + 1 < serialBuffer_.size()) v = static_cast<quint8>(serialBuffer_[++i]) ^ 0x20;
      body.append(static_cast<char>(v));
    }
    if (body.size() < 6) {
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
    handleRequest(Line::Serial, data);
  }
}

void VexoSimulator::handleRequest(Line line, const QByteArray& dataStream) {
  QByteArray reply = panel.answer(dataStream);
  if (reply.isEmpty()) {
    ++badRequests_;
    return;
  }
  const quint8 tag = static_cast<quint8>(dataStream[2]);
  std::optional<Fault> fault;
  ++answered_;
  const auto on = faultsOn_.find(static_cast<quint8>(dataStream.size() > 3 ? dataStream[3] : 0));
  // The count drops with each answered request of the command, even when the fault is not yet due:
  // with nth 2 the first request leaves 1 and passes, the second reaches 0, takes the fault and
  // removes the entry.
  if (on != faultsOn_.end() && --on->second.first == 0) {
    fault = on->second.second;
    faultsOn_.erase(on);
  } else if (const auto at = faultsAt_.find(answered_); at != faultsAt_.end()) {
    fault = at->second;
    faultsAt_.erase(at);
  } else if (!faults_.empty()) {
    fault = faults_.front();
    faults_.pop_front();
  }
  const FaultKind kind = fault ? fault->kind : FaultKind::Delay;
  const int value = fault ? fault->value : 0;
  if (fault && kind == FaultKind::Nack) reply = VexoSimPanel::refusal(tag, static_cast<quint8>(value));
  if (fault && kind == FaultKind::OldTag) reply[2] = static_cast<char>(tag - 1);
  if (fault && kind == FaultKind::LongLength) {
    const int claimed = reply.size() + value;
    reply[0] = static_cast<char>(claimed >> 8);
    reply[1] = static_cast<char>(claimed & 0xFF);
  }
  if (fault && kind == FaultKind::Content) reply = VexoSimPanel::reply(tag, fault->content);
  if (fault && kind == FaultKind::Echo) reply = dataStream;
  // Framing comes after the changes above, so the checksum fits the altered reply; CrcFlip alone
  // spoils it, and on TCP has no effect.
  const QByteArray wire =
      line == Line::Serial ? frame(reply, fault && kind == FaultKind::CrcFlip) : reply;
  emit requestAnswered();
  if (!fault) {
    send(line, wire);
    return;
  }
  switch (kind) {
    case FaultKind::Drop:
      return;
    case FaultKind::Delay:
      QTimer::singleShot(value, this, [this, line, wire] { send(line, wire); });
      return;
    case FaultKind::Split:
      // The value counts bytes of this reply; a joined one before it goes out whole.
      writeLine(line, held_ + wire.left(value));
      held_.clear();
      QTimer::singleShot(20, this, [this, line, rest = wire.mid(value)] { writeLine(line, rest); });
      return;
    case FaultKind::Join:
      held_ += wire;
      return;
    case FaultKind::Hold:
      kept_.emplace_back(line, wire);
      return;
    case FaultKind::StrayByte:
      send(line, QByteArray(1, static_cast<char>(value)) + wire);
      return;
    default:
      send(line, wire);
  }
}

void VexoSimulator::releaseHeld() {
  // The list is emptied before sending, so a reply kept meanwhile is not added to the one being
  // walked.
  for (const auto& [line, wire] : std::exchange(kept_, {})) send(line, wire);
}

void VexoSimulator::send(Line line, const QByteArray& bytes) {
  writeLine(line, held_ + bytes);
  held_.clear();
}

void VexoSimulator::writeLine(Line line, const QByteArray& bytes) {
  if (line == Line::Tcp) {
    // Looked up at writing time: a delayed or kept reply goes to the client served by then, or
    // nowhere.
    if (client_) {
      client_->write(bytes);
      client_->flush();
    }
    return;
  }
  if (lineWriter_)
    lineWriter_(bytes);
  else if (pty_)
    pty_->write(bytes);
}
