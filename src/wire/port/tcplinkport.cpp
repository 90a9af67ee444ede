#include "wire/port/tcplinkport.h"

TcpLinkPort::TcpLinkPort(QObject* parent) : ILinkPort(parent) {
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
  connect(&socket_, &QTcpSocket::readyRead, this, [this] {
    const QByteArray batch = socket_.readAll();
    if (!batch.isEmpty()) emit received(batch);
  });
}

void TcpLinkPort::open() {
  socket_.abort();
  connecting_ = true;
  connectTimer_.start(settings_.connectTimeOutMs);
  socket_.connectToHost(settings_.host, settings_.tcpPort);
}

void TcpLinkPort::fail(const QString& text) {
  connectTimer_.stop();
  connecting_ = false;
  socket_.abort();
  emit openFailed(text);
}

void TcpLinkPort::close() {
  connectTimer_.stop();
  connecting_ = false;
  socket_.abort();
}

bool TcpLinkPort::isOpen() const {
  return socket_.state() == QAbstractSocket::ConnectedState;
}

void TcpLinkPort::write(const QByteArray& bytes) {
  if (!isOpen()) return;
  socket_.write(bytes);
  emit written(bytes);
}
