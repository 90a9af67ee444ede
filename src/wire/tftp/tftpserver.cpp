#include "wire/tftp/tftpserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>

#include "wire/tftp/tftprequest.h"

// One granted read: the file's blocks, read as they are sent, from a socket of its own to the
// one peer (address and port) that asked.
class TTftpServer::Transfer : public QObject {
 public:
  Transfer(TTftpServer* server, const QString& fileName, const netsockets::Peer& peer)
      : server_(server),
        file_(fileName),
        peer_(peer),
        socket_(server->sockets_->makeDatagrams([this] { readPending(); })) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Transfer::timedOut);
  }

  // Opens the file and the transfer port and sends the first block; the reason of a failure.
  QString start(const QString& address) {
    if (!file_.open(QIODevice::ReadOnly)) return file_.errorString();
    if (!socket_->bind(address, 0)) return QStringLiteral("no transfer port");
    if (!readBlock()) return file_.errorString();
    sendBlock();
    return {};
  }

  // Whether the peer has acknowledged a block: it is a client that answers.
  bool Answered() const { return block_ > 1; }
  const netsockets::Peer& Client() const { return peer_; }

  // Ends the transfer to make room for another: the peer is told why.
  void evict() {
    socket_->send(TftpErrorPacket(TftpErrorCode::AllocationExceeded,
                                  QStringLiteral("Too many transfers at once")),
                  peer_);
    finish(false);
  }

 private:
  // The last block is the first one shorter than a full block (empty when the size is a
  // multiple of the block size).
  bool lastBlock() const { return blockData_.size() < kBlockSize; }

  bool readBlock() {
    if (!file_.seek((block_ - 1) * qsizetype(kBlockSize))) return false;
    blockData_ = file_.read(kBlockSize);
    return file_.error() == QFileDevice::NoError;
  }
  void sendBlock() {
    sends_ = 1;
    writeBlock();
  }
  void writeBlock() {
    socket_->send(TftpDataPacket(static_cast<quint16>(block_), blockData_), peer_);
    timer_.start(server_->retransmitMs_);
  }

  void timedOut() {
    if (sends_ >= kMaxSends) {
      socket_->send(TftpErrorPacket(TftpErrorCode::NotDefined, QStringLiteral("Timed out")), peer_);
      finish(false);
      return;
    }
    ++sends_;
    writeBlock();
  }

  void readPending() {
    while (socket_->hasPending() && !finished_) {
      netsockets::Peer sender;
      const QByteArray packet = socket_->receive(sender);
      const quint16 opcode =
          packet.size() >= 2 ? static_cast<quint16>((quint8(packet[0]) << 8) | quint8(packet[1]))
                             : 0;
      if (!server_->sockets_->sameAddress(sender.address, peer_.address) ||
          sender.port != peer_.port) {
        // Another host or port on this transfer's port: tell it, unless it sent an error
        // (never answered), and go on with the peer.
        if (opcode != TftpOpcode::Error) {
          socket_->send(TftpErrorPacket(TftpErrorCode::UnknownTransferId,
                                        QStringLiteral("Unknown transfer ID")),
                        sender);
        }
        continue;
      }
      if (packet.size() < 4) continue;
      const quint16 number = static_cast<quint16>((quint8(packet[2]) << 8) | quint8(packet[3]));
      if (opcode == TftpOpcode::Error) {
        finish(false);
      } else if (opcode == TftpOpcode::Ack) {
        // An acknowledgement of an earlier block is a late duplicate: answering it would
        // send every following block twice.
        if (number != static_cast<quint16>(block_)) continue;
        if (lastBlock()) {
          finish(true);
          continue;
        }
        ++block_;
        if (!readBlock()) {
          socket_->send(TftpErrorPacket(TftpErrorCode::NotDefined,
                                        QStringLiteral("The file cannot be read")),
                        peer_);
          finish(false);
          continue;
        }
        sendBlock();
      } else {
        socket_->send(TftpErrorPacket(TftpErrorCode::IllegalOperation,
                                      QStringLiteral("Illegal TFTP operation")),
                      peer_);
        finish(false);
      }
    }
  }

  void finish(bool success) {
    finished_ = true;
    timer_.stop();
    server_->transferEnded(this, success);  // deletes this transfer later
  }

  TTftpServer* server_;
  QFile file_;
  netsockets::Peer peer_;
  std::unique_ptr<netsockets::Datagrams> socket_;
  QTimer timer_;
  QByteArray blockData_;
  qsizetype block_ = 1;
  int sends_ = 0;
  bool finished_ = false;
};

TTftpServer::TTftpServer(QObject* parent) : QObject(parent) {}

TTftpServer::~TTftpServer() { Close(); }

bool TTftpServer::Listen(quint16 port, const QString& address) {
  Close();
  errorText_.clear();
  const auto cannotListen = [&](const QString& reason) {
    errorText_ =
        QStringLiteral("The firmware server cannot listen on UDP port %1: %2").arg(port).arg(reason);
    return false;
  };
  QString failure;
  sockets_ = netsockets::Library(failure);
  if (!sockets_) return cannotListen(failure);
  std::unique_ptr<netsockets::Datagrams> socket(
      sockets_->makeDatagrams([this] { readPendingRequests(); }));
  if (!socket->bind(address, port)) return cannotListen(socket->errorString());
  socket_ = std::move(socket);
  address_ = address;
  return true;
}

void TTftpServer::Close() {
  socket_.reset();
  transfers_.clear();
}

bool TTftpServer::Active() const { return socket_ != nullptr; }

quint16 TTftpServer::Port() const { return socket_ ? socket_->localPort() : 0; }

void TTftpServer::readPendingRequests() {
  while (socket_ && socket_->hasPending()) {
    netsockets::Peer peer;
    const QByteArray packet = socket_->receive(peer);
    TftpRequest request;
    const TftpRequestResult result = ParseTftpRequest(packet, request);
    // Only a request is answered here: an error, an acknowledgement, data or anything else is
    // part of no exchange of this port, and answering an error could start an endless one.
    if (result == TftpRequestResult::TooShort || result == TftpRequestResult::NotARequest)
      continue;
    if (result != TftpRequestResult::Ok) {
      refuse(TftpErrorCode::IllegalOperation, QStringLiteral("Illegal TFTP operation"), peer);
    } else if (request.opcode == TftpOpcode::WriteRequest) {
      refuse(TftpErrorCode::AccessViolation, QStringLiteral("Files are only read here"), peer);
    } else {
      serveRead(request.fileName, peer);
    }
  }
}

void TTftpServer::serveRead(const QString& requestedName, const netsockets::Peer& peer) {
  emit ReadRequested(requestedName);
  const QString name = TftpServedFileName(requestedName);
  if (name.isEmpty()) {
    refuse(TftpErrorCode::AccessViolation, QStringLiteral("Access violation"), peer);
    emit RequestFailed(QStringLiteral("\"%1\" names no file").arg(requestedName));
    return;
  }
  const QDir folder(folder_);
  const QFileInfo info(folder.filePath(name));
  if (folder_.isEmpty() || !info.exists()) {
    refuse(TftpErrorCode::FileNotFound, QStringLiteral("File not found"), peer);
    emit FileMissing(name);
    return;
  }
  // The file must lie in the folder once every link is followed.
  const QString canonicalFolder = folder.canonicalPath();
  const QString canonicalFile = info.canonicalFilePath();
  if (canonicalFolder.isEmpty() || !info.isFile() ||
      !canonicalFile.startsWith(canonicalFolder + QLatin1Char('/')) ||
      canonicalFile.indexOf(QLatin1Char('/'), canonicalFolder.size() + 1) >= 0) {
    refuse(TftpErrorCode::AccessViolation, QStringLiteral("Access violation"), peer);
    emit RequestFailed(QStringLiteral("\"%1\" is not a file of the folder").arg(name));
    return;
  }
  if (!makeRoom(peer)) {
    refuse(TftpErrorCode::AllocationExceeded, QStringLiteral("Too many transfers at once"), peer);
    emit RequestFailed(QStringLiteral("too many transfers at once"));
    return;
  }
  auto transfer = std::make_unique<Transfer>(this, canonicalFile, peer);
  if (const QString reason = transfer->start(address_); !reason.isEmpty()) {
    refuse(TftpErrorCode::AccessViolation, QStringLiteral("Access violation"), peer);
    emit RequestFailed(reason);
    return;
  }
  transfers_.push_back(std::move(transfer));
}

bool TTftpServer::makeRoom(const netsockets::Peer& peer) {
  // The transfers are kept in the order they started: the first silent one is the oldest.
  const auto silentOf = [this](const QString& host) {
    std::vector<Transfer*> silent;
    for (const auto& held : transfers_)
      if (!held->Answered() && sockets_->sameHost(held->Client().address, host))
        silent.push_back(held.get());
    return silent;
  };
  const std::vector<Transfer*> own = silentOf(peer.address);
  const auto samePort = std::find_if(own.begin(), own.end(), [&peer](const Transfer* held) {
    return held->Client().port == peer.port;
  });
  if (samePort != own.end()) {
    (*samePort)->evict();
    return true;
  }
  if (static_cast<int>(own.size()) >= kMaxSilentPerHost) {
    own.front()->evict();
    return true;
  }
  if (static_cast<int>(transfers_.size()) < kMaxTransfers) return true;
  // The host that holds the most silent transfers gives up its oldest one.
  std::vector<Transfer*> most;
  for (const auto& held : transfers_) {
    if (held->Answered()) continue;
    std::vector<Transfer*> silent = silentOf(held->Client().address);
    if (silent.size() > most.size()) most = std::move(silent);
  }
  if (most.empty()) return false;
  most.front()->evict();
  return true;
}

void TTftpServer::refuse(quint16 code, const QString& message, const netsockets::Peer& peer) {
  if (socket_) socket_->send(TftpErrorPacket(code, message), peer);
}

void TTftpServer::transferEnded(Transfer* transfer, bool success) {
  const auto found = std::find_if(transfers_.begin(), transfers_.end(),
                                  [transfer](const auto& held) { return held.get() == transfer; });
  if (found != transfers_.end()) {
    // The transfer is inside its own slot: delete it once that slot has returned.
    found->release()->deleteLater();
    transfers_.erase(found);
  }
  emit TransferComplete(success);
}
