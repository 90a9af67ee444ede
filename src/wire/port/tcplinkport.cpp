#include "wire/port/tcplinkport.h"

TcpLinkPort::TcpLinkPort(QObject* parent) : ILinkPort(parent) {
  connectTimer_.setSingleShot(true);
  connect(&connectTimer_, &QTimer::timeout, this,
          [this] { fail(QStringLiteral("Connection timed out")); });
}

// A connection still up is reported lost as it ends, while this port and its socket are whole.
TcpLinkPort::~TcpLinkPort() {
  if (socket_) socket_->abort();
}

bool TcpLinkPort::makeSocket() {
  if (socket_) return true;
  QString failure;
  const netsockets::NetSockets* sockets = netsockets::Library(failure);
  if (!sockets) {
    emit openFailed(QStringLiteral("The network cannot be used: %1").arg(failure));
    return false;
  }
  netsockets::TcpEvents events;
  events.connected = [this] {
    connectTimer_.stop();
    connecting_ = false;
    emit opened();
  };
  events.failed = [this] {
    if (connecting_) fail(socket_->errorString());
  };
  events.disconnected = [this] {
    if (closing_ || connecting_) return;
    // What the peer sent before it closed reaches the link first.
    if (const QByteArray rest = socket_->readAll(); !rest.isEmpty()) emit received(rest);
    const QString reason = socket_->closedByPeer()
                               ? QStringLiteral("The panel closed the connection")
                               : socket_->errorString();
    emit lost(reason);
  };
  events.readyRead = [this] {
    const QByteArray batch = socket_->readAll();
    if (!batch.isEmpty()) emit received(batch);
  };
  // The socket reads no more than this from the system until it has been handed on; the rest
  // waits there for the next turn of the event loop.
  socket_.reset(sockets->makeTcpStream(kMostReadAtOnce, std::move(events)));
  return true;
}

void TcpLinkPort::open() {
  if (!makeSocket()) return;
  abortQuietly();
  connecting_ = true;
  connectTimer_.start(settings_.connectTimeOutMs);
  socket_->connectToHost(settings_.host, settings_.tcpPort);
}

void TcpLinkPort::fail(const QString& text) {
  connectTimer_.stop();
  connecting_ = false;
  abortQuietly();
  emit openFailed(text);
}

void TcpLinkPort::abortQuietly() {
  if (!socket_) return;
  closing_ = true;
  socket_->abort();
  closing_ = false;
}

void TcpLinkPort::close() {
  connectTimer_.stop();
  connecting_ = false;
  abortQuietly();
}

bool TcpLinkPort::isOpen() const { return socket_ && socket_->isConnected(); }

void TcpLinkPort::write(const QByteArray& bytes) {
  if (!isOpen()) return;
  socket_->write(bytes);
  emit written(bytes);
}
