#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Where and how a port connects: a serial device path and its speed, or a host and TCP port.
struct LinkPortSettings {
  QString device;
  qint32 baudRate = 0;
  QString host;
  quint16 tcpPort = 0;
  // How long a connection attempt may take before it counts as failed.
  int connectTimeOutMs = 10000;
};

// One line to a panel: opened and closed by the link, bytes written as they are, received
// bytes delivered in batches on the thread that owns the port.
class ILinkPort : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~ILinkPort() override = default;

  virtual void setSettings(const LinkPortSettings& settings) = 0;
  virtual const LinkPortSettings& settings() const = 0;
  // Starts opening the line; ends with `opened` or `openFailed`, possibly before returning.
  virtual void open() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual void write(const QByteArray& bytes) = 0;
  // Drops what was received and not yet delivered: a new call starts, and nothing the line
  // still holds of an earlier one belongs to it.
  virtual void discardInput() {}

 signals:
  void opened();
  void openFailed(const QString& errorText);
  void received(const QByteArray& batch);
  // Bytes handed to the line by write(), once they were.
  void written(const QByteArray& bytes);
  // The open line ended from the far side (the peer closed the connection), not by close().
  void lost(const QString& reason);
};
