#pragma once

#include <QTcpSocket>
#include <QTimer>

#include "wire/port/linkport.h"

// A TCP connection to the settings' host and port. An attempt that neither connects nor fails
// within the connect time-out is abandoned and reported as failed.
class TcpLinkPort : public ILinkPort {
  Q_OBJECT

 public:
  explicit TcpLinkPort(QObject* parent = nullptr);

  void setSettings(const LinkPortSettings& settings) override { settings_ = settings; }
  const LinkPortSettings& settings() const override { return settings_; }
  void open() override;
  void close() override;
  bool isOpen() const override;
  void write(const QByteArray& bytes) override;

 private:
  void fail(const QString& text);

  LinkPortSettings settings_;
  QTcpSocket socket_;
  QTimer connectTimer_;
  bool connecting_ = false;
};
