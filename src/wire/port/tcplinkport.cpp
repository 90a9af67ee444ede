#include "wire/port/tcplinkport.h"

TcpLinkPort::TcpLinkPort(QObject* parent) : ILinkPort(parent) {
  // The socket reads no more than this from the system until it has been handed on; the rest
  // waits there for the next turn of the event loop.
  socket_.setReadBufferSize(kMostReadAtOnce);
  connectTimer_.setSingleShot(true);
  connect(&connectTimer_, &QTimer::timeout, this,
          [this] { fail(QStringLiteral("Connection timed out")); });
  connect(&socket_, &QTcpSocket::connected, this, [this] {
    connectTimer_.stop();
    connecting_ = false;
    emit opened();
  });
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    if (connecting_) fail(socket_.errorString());
  });
  connect(&socket_, &QTcpSocket::disconnected, this, [this] {
    if (closing_ || connecting_) return;
    // What the peer sent before it closed reaches the link first.
    if (const QByteArray rest = socket_.readAll(); !rest.isEmpty()) emit received(rest);
    const QString reason = socket_.error() == QAbstractSocket::RemoteHostClosedError ||
                                   socket_.error() == QAbstractSocket::UnknownSocketError
                               ? QStringLiteral("The panel closed the connection")
                               : socket_.errorString();
    emit lost(reason);
  });
  connect(&socket_, &QTcpSocket::readyRead, this, [this] {
    const QByteArray batch = socket_.readAll();
    if (!batch.isEmpty()) emit received(batch);
  });
}

void TcpLinkPort::open() {
  abortQuietly();
  connecting_ = true;
  connectTimer_.start(settings_.connectTimeOutMs);
  socket_.connectToHost(settings_.host, settings_.tcpPort);
}

void TcpLinkPort::fail(const QString& text) {
  connectTimer_.stop();
  connecting_ = false;
  abortQuietly();
  emit openFailed(text);
}

void TcpLinkPort::abortQuietly() {
  closing_ = true;
  socket_.abort();
  closing_ = false;
}

void TcpLinkPort::close() {
  connectTimer_.stop();
  connecting_ = false;
  abortQuietly();
}

bool TcpLinkPort::isOpen() const {
  return socket_.state() == QAbstractSocket::ConnectedState;
}

void TcpLinkPort::write(const QByteArray& bytes) {
  if (!isOpen()) return;
  socket_.write(bytes);
  emit written(bytes);
}
