#pragma once

#include <QTimer>
#include <memory>

#include "wire/port/linkport.h"
#include "wire/port/netsockets.h"

// A TCP connection to the settings' host and port. An attempt that neither connects nor fails
// within the connect time-out is abandoned and reported as failed. A connection the peer
// closes (or that breaks) is reported as lost at once. Received bytes are handed on at most
// kMostReadAtOnce at a time, one batch per turn of the event loop: a peer that floods the line
// never holds the window up for longer than the handling of one batch.
// The socket comes from the network module (netsockets.h), loaded by the first open: without
// it the open fails with the reason.
class TcpLinkPort : public ILinkPort {
  Q_OBJECT

 public:
  static constexpr qint64 kMostReadAtOnce = 16 * 1024;

  explicit TcpLinkPort(QObject* parent = nullptr);
  ~TcpLinkPort() override;

  void setSettings(const LinkPortSettings& settings) override { settings_ = settings; }
  const LinkPortSettings& settings() const override { return settings_; }
  void open() override;
  void close() override;
  bool isOpen() const override;
  void write(const QByteArray& bytes) override;

 private:
  // The socket, made on the first open; false (the open failed) when the module is missing.
  bool makeSocket();
  void fail(const QString& text);
  // Drops the connection without reporting it as lost: the link asked for it.
  void abortQuietly();

  LinkPortSettings settings_;
  std::unique_ptr<netsockets::TcpStream> socket_;
  QTimer connectTimer_;
  bool connecting_ = false;
  bool closing_ = false;
};
