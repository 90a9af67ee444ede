#pragma once

// TTftpServer: a read-only TFTP server (RFC 1350) that serves the files of one folder.
//
// Every read request names a file; only the file name part of it counts (see
// TftpServedFileName), and the file served must really lie in the folder: a name that
// resolves, through symbolic links, to a file elsewhere is refused. Write requests are
// refused. Each transfer runs on its own UDP socket (its own transfer port), sends 512-byte
// blocks read from the file as they are sent (a transfer holds one block, not the image) and
// resends a block whose acknowledgement does not come within the retransmission time-out,
// giving up after the fifth send.
//
// Up to kMaxTransfers transfers run at once. A peer whose transfer has not had a single block
// acknowledged yet is silent; a host may hold at most kMaxSilentPerHost silent transfers, so
// a host that floods the server with requests it never acknowledges takes its own places,
// never those of the others: its next request replaces its own oldest silent transfer, and a
// request repeated from the same port replaces the one it asked for before. A request beyond
// kMaxTransfers takes the place of the oldest silent transfer of the host that holds the most
// of them; when every transfer's peer has answered, the request is refused with error 3. An error packet is never answered (RFC 1350), and nothing but a
// read or write request is answered on the listening port, so no two servers can be made to
// exchange packets for ever.
//
// The server runs on the thread that owns it, in its event loop; its signals come in the
// order of the events they report. Its sockets come from the network module (netsockets.h),
// loaded by the first Listen: without it Listen fails with the reason.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "wire/port/netsockets.h"

class TTftpServer : public QObject {
  Q_OBJECT

 public:
  static constexpr quint16 kDefaultPort = 69;
  static constexpr int kBlockSize = 512;
  static constexpr int kDefaultRetransmitMs = 2000;
  static constexpr int kMaxSends = 5;
  static constexpr int kMaxTransfers = 8;
  static constexpr int kMaxSilentPerHost = kMaxTransfers / 2;

  explicit TTftpServer(QObject* parent = nullptr);
  ~TTftpServer() override;

  // Starts listening on `port` (0: a free port the system picks) at `address` (text; empty
  // for any address of either protocol). False, with ErrorText set, when the port cannot be
  // bound (ports below 1024 need a privilege on Linux).
  bool Listen(quint16 port, const QString& address = {});
  // Stops listening and drops every transfer under way, without signals.
  void Close();
  bool Active() const;
  // The port listened on (the one picked when 0 was asked for).
  quint16 Port() const;
  QString ErrorText() const { return errorText_; }

  // The folder the files are served from.
  void SetFolder(const QString& folder) { folder_ = folder; }
  QString Folder() const { return folder_; }

  void SetRetransmitTimeOut(int ms) { retransmitMs_ = ms; }
  int RetransmitTimeOut() const { return retransmitMs_; }
  int TransfersUnderWay() const { return static_cast<int>(transfers_.size()); }

 signals:
  // A read request arrived for `requestedName` (as sent).
  void ReadRequested(const QString& requestedName);
  // The request was refused: no file `servedName` in the folder.
  void FileMissing(const QString& servedName);
  // The request was refused for any other reason (no file name, a file outside the folder,
  // a file that cannot be read).
  void RequestFailed(const QString& reason);
  // A granted transfer ended: every block acknowledged, or not.
  void TransferComplete(bool success);

 private:
  class Transfer;
  void readPendingRequests();
  void serveRead(const QString& requestedName, const netsockets::Peer& peer);
  // Frees a place for one more transfer to the peer; false when every place holds a transfer
  // whose peer has answered.
  bool makeRoom(const netsockets::Peer& peer);
  void refuse(quint16 code, const QString& message, const netsockets::Peer& peer);
  void transferEnded(Transfer* transfer, bool success);

  const netsockets::NetSockets* sockets_ = nullptr;
  std::unique_ptr<netsockets::Datagrams> socket_;
  QString address_;
  QString folder_;
  QString errorText_;
  int retransmitMs_ = kDefaultRetransmitMs;
  std::vector<std::unique_ptr<Transfer>> transfers_;
};
