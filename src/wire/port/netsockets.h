#pragma once

// The sockets of the TCP link (TcpLinkPort) and of the firmware server (TTftpServer) come from
// a module of their own beside the program (src/app/network), loaded on the first connection or
// server: a start loads no network library. The module only moves bytes and names addresses;
// what the link and the server do with them stays here.

#include <QByteArray>
#include <QString>
#include <functional>

namespace netsockets {

// What a socket tells, on the thread that made it, each as its event happens.
struct TcpEvents {
  std::function<void()> connected;
  // An error, while connecting or connected.
  std::function<void()> failed;
  std::function<void()> disconnected;
  std::function<void()> readyRead;
};

// One TCP connection.
class TcpStream {
 public:
  virtual ~TcpStream() = default;
  virtual void connectToHost(const QString& host, quint16 port) = 0;
  // Drops the connection at once, unsent bytes with it; tells `disconnected` when it was up.
  virtual void abort() = 0;
  virtual bool isConnected() const = 0;
  virtual QByteArray readAll() = 0;
  virtual void write(const QByteArray& bytes) = 0;
  // Whether the last error was the peer closing the connection (or one the system named not).
  virtual bool closedByPeer() const = 0;
  virtual QString errorString() const = 0;
};

// A host and port datagrams come from or go to. The address is the module's text of it (IPv6
// with its scope); the module compares addresses (SameAddress, SameHost), as texts may differ
// for one host.
struct Peer {
  QString address;
  quint16 port = 0;
};

// One UDP socket.
class Datagrams {
 public:
  virtual ~Datagrams() = default;
  // Binds to `address` (text; empty for any address of either protocol) and `port` (0: one
  // the system picks).
  virtual bool bind(const QString& address, quint16 port) = 0;
  virtual quint16 localPort() const = 0;
  virtual QString errorString() const = 0;
  virtual bool hasPending() const = 0;
  // The next datagram and who sent it.
  virtual QByteArray receive(Peer& sender) = 0;
  virtual void send(const QByteArray& packet, const Peer& to) = 0;
};

// The module's entry, "quenby_net_sockets", returns this table.
constexpr int kNetSocketsVersion = 1;
struct NetSockets {
  int version;
  // A connection that reads at most `readBufferSize` bytes from the system until they are read
  // from it (0: no limit).
  TcpStream* (*makeTcpStream)(qint64 readBufferSize, TcpEvents events);
  // A socket that tells `readyRead` when datagrams wait.
  Datagrams* (*makeDatagrams)(std::function<void()> readyRead);
  // Whether two addresses are the same, as the socket compares them with each datagram's.
  bool (*sameAddress)(const QString& one, const QString& other);
  // Whether two addresses name the same host, an IPv4 address and its IPv6 form alike.
  bool (*sameHost)(const QString& one, const QString& other);
};
inline constexpr char kNetSocketsModule[] = "libquenby_net.so";
// Its entry function, `extern "C"`, returning the table.
inline constexpr char kNetSocketsEntry[] = "quenby_net_sockets";

// The module's table, loaded on the first call; nullptr with the reason in `failure` when the
// module cannot be had.
const NetSockets* Library(QString& failure);

}  // namespace netsockets
