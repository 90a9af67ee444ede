#pragma once

// An addressable panel on loopback TCP (unframed packets) and on a pseudo-terminal (serial
// frames), with injectable faults. Each fault applies to one reply, in the order injected.

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "sim/simpty.h"
#include "sim/vexosimpanel.h"

class QTcpServer;
class QTcpSocket;

class VexoSimulator : public QObject {
  Q_OBJECT

 public:
  enum class FaultKind {
    Drop,       // no reply
    Delay,      // reply after `value` milliseconds
    CrcFlip,    // serial only: the checksum's low byte inverted
    Nack,       // a refusal with reason `value` instead of the reply
    OldTag,     // the reply carries the tag before the request's
    Split,      // the first `value` bytes, then the rest in a later write
    Join,       // held back and written together with the next reply
    StrayByte,  // the byte `value` written just before the reply
    LongLength, // the reply's length field `value` more than the bytes that follow it
    Content,    // a reply of the request's tag whose content is `content` instead
    Echo,       // the request itself comes back as the reply
    Hold,       // kept until releaseHeld (mind the link's reply timeout meanwhile)
  };
  struct Fault {
    Fault(FaultKind k = FaultKind::Drop, int v = 0, QByteArray c = {}) : kind(k), value(v), content(std::move(c)) {}
    FaultKind kind;
    int value;
    QByteArray content;
  };

  explicit VexoSimulator(QObject* parent = nullptr);
  ~VexoSimulator() override;

  VexoSimPanel panel;

  // Listens on 127.0.0.1 at a port the system chooses; returns it (0 on failure). A newer
  // client replaces the one before, unless the panel serves one connection at a time: then
  // a further client waits, unanswered, until the one before has closed its connection.
  quint16 listenTcp();
  bool oneConnectionAtATime = false;
  // Whether a client holds the TCP connection the panel serves.
  bool tcpClientConnected() const;
  // The panel closes the TCP connection it serves, as a panel that restarts does.
  void dropTcpClient();
  // Opens a pseudo-terminal pair in raw mode; returns the path of the side a program opens
  // (empty on failure).
  QString openPty();
  // Pulls the line: the pseudo-terminal pair is closed, as an unplugged adapter would be.
  void closePty();

  // Serves the serial line through `writer` instead of a pseudo-terminal (a modem in
  // between); the line's bytes come in through lineBytes.
  void attachLine(std::function<void(const QByteArray&)> writer) { lineWriter_ = std::move(writer); }
  void lineBytes(const QByteArray& bytes) { serialBytes(bytes); }

  void inject(Fault fault) { faults_.push_back(fault); }
  // A fault for the reply to the n-th request answered (from 1), before the queued ones.
  void injectAt(int request, Fault fault) { faultsAt_[request] = fault; }
  // A fault for the reply to the n-th request (from 1) of that command from now on, before
  // the queued ones.
  void injectOnCommand(quint8 command, int nth, Fault fault) {
    faultsOn_[command] = {nth, fault};
  }
  int answered() const { return answered_; }
  // Whether a reply is kept by a Hold fault; releaseHeld sends what is kept, in order.
  bool replyHeld() const { return !kept_.empty(); }
  void releaseHeld();
  // Faults injected that no reply has met yet.
  int faultsPending() const { return static_cast<int>(faults_.size() + faultsAt_.size() + faultsOn_.size()); }
  void clearFaults() {
    faults_.clear();
    faultsAt_.clear();
    faultsOn_.clear();
  }
  const std::vector<SimRequest>& requests() const { return panel.requests(); }
  // Requests whose frame or length was bad (not answered).
  int badRequests() const { return badRequests_; }

  // The serial frame of a data stream: start byte, escaped body and checksum, end byte.
  static QByteArray frame(const QByteArray& dataStream, bool flipCrc = false);
  static quint16 crc(const QByteArray& bytes);

 signals:
  void requestAnswered();

 private:
  enum class Line { Tcp, Serial };
  void handleRequest(Line line, const QByteArray& dataStream);
  void send(Line line, const QByteArray& bytes);
  void writeLine(Line line, const QByteArray& bytes);
  void serialBytes(const QByteArray& bytes);
  void tcpBytes();
  void serveTcpClient(QTcpSocket* socket);
  void tcpClientGone(QTcpSocket* socket);

  std::deque<Fault> faults_;
  std::vector<std::pair<Line, QByteArray>> kept_;
  std::map<int, Fault> faultsAt_;
  // By command: how many more of its requests pass before the fault.
  std::map<quint8, std::pair<int, Fault>> faultsOn_;
  int answered_ = 0;
  QByteArray held_;  // a joined reply waiting for the next one, already in wire form
  int badRequests_ = 0;

  QTcpServer* server_ = nullptr;
  QPointer<QTcpSocket> client_;
  std::deque<QPointer<QTcpSocket>> waiting_;
  QByteArray tcpBuffer_;

  SimPty* pty_ = nullptr;
  std::function<void(const QByteArray&)> lineWriter_;
  QByteArray serialBuffer_;
  bool inFrame_ = false;
};
