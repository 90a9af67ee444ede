// The sockets of the TCP link and the firmware server, a module of its own that the program
// loads on the first connection or server (wire/port/netsockets.h): a start loads no network
// library.
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>
#include <utility>

#include "wire/port/netsockets.h"

namespace {

using netsockets::Datagrams;
using netsockets::NetSockets;
using netsockets::Peer;
using netsockets::TcpEvents;
using netsockets::TcpStream;

class QtTcpStream final : public TcpStream {
 public:
  QtTcpStream(qint64 readBufferSize, TcpEvents events) : events_(std::move(events)) {
    socket_.setReadBufferSize(readBufferSize);
    QObject::connect(&socket_, &QTcpSocket::connected, &socket_, [this] { events_.connected(); });
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, &socket_,
                     [this](QAbstractSocket::SocketError) { events_.failed(); });
    QObject::connect(&socket_, &QTcpSocket::disconnected, &socket_,
                     [this] { events_.disconnected(); });
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] { events_.readyRead(); });
  }
  // A connection still up ends as abort() ends it, told while the stream is whole.
  ~QtTcpStream() override { socket_.abort(); }

  void connectToHost(const QString& host, quint16 port) override {
    socket_.connectToHost(host, port);
  }
  void abort() override { socket_.abort(); }
  bool isConnected() const override {
    return socket_.state() == QAbstractSocket::ConnectedState;
  }
  QByteArray readAll() override { return socket_.readAll(); }
  void write(const QByteArray& bytes) override { socket_.write(bytes); }
  bool closedByPeer() const override {
    return socket_.error() == QAbstractSocket::RemoteHostClosedError ||
           socket_.error() == QAbstractSocket::UnknownSocketError;
  }
  QString errorString() const override { return socket_.errorString(); }

 private:
  TcpEvents events_;  // outlives the socket, which may still tell while it ends
  QTcpSocket socket_;
};

// An address as a socket takes it: the text, or any address of either protocol when empty.
QHostAddress hostAddress(const QString& address) {
  return address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(address);
}

class QtDatagrams final : public Datagrams {
 public:
  explicit QtDatagrams(std::function<void()> readyRead) : readyRead_(std::move(readyRead)) {
    QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] { readyRead_(); });
  }

  bool bind(const QString& address, quint16 port) override {
    return socket_.bind(hostAddress(address), port);
  }
  quint16 localPort() const override { return socket_.localPort(); }
  QString errorString() const override { return socket_.errorString(); }
  bool hasPending() const override { return socket_.hasPendingDatagrams(); }
  QByteArray receive(Peer& sender) override {
    const QNetworkDatagram datagram = socket_.receiveDatagram();
    sender.address = datagram.senderAddress().toString();
    sender.port = static_cast<quint16>(datagram.senderPort());
    return datagram.data();
  }
  void send(const QByteArray& packet, const Peer& to) override {
    socket_.writeDatagram(packet, QHostAddress(to.address), to.port);
  }

 private:
  std::function<void()> readyRead_;
  QUdpSocket socket_;
};

TcpStream* makeTcpStream(qint64 readBufferSize, TcpEvents events) {
  return new QtTcpStream(readBufferSize, std::move(events));
}

Datagrams* makeDatagrams(std::function<void()> readyRead) {
  return new QtDatagrams(std::move(readyRead));
}

bool sameAddress(const QString& one, const QString& other) {
  return QHostAddress(one) == QHostAddress(other);
}

bool sameHost(const QString& one, const QString& other) {
  return QHostAddress(one).isEqual(QHostAddress(other));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const NetSockets* quenby_net_sockets() {
  static const NetSockets table{netsockets::kNetSocketsVersion, makeTcpStream, makeDatagrams,
                                sameAddress, sameHost};
  return &table;
}
