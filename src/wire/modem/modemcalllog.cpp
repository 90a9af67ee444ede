/*
 * Appends each progress text of the attached modem line to the log file; a failed write gives a
 * warning and does not disturb the call.
 */
#include "wire/modem/modemcalllog.h"

#include <QDateTime>
#include <QFile>

#include "wire/modem/modemline.h"

// The connected lambda holds this object, which is no QObject, so Qt would not end the connection
// by itself when the log goes first.
ModemCallLog::~ModemCallLog() { QObject::disconnect(connection_); }

void ModemCallLog::SetTapiDevice(ModemLine* device) {
  QObject::disconnect(connection_);
  device_ = device;
  if (device_)
    connection_ = QObject::connect(device_, &ModemLine::progress,
                                   [this](const QString& text) { add(text); });
}

void ModemCallLog::add(const QString& text) {
  QFile file(fileName_);
  const QByteArray line =
      (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss  ")) + text)
          .toLatin1() +
      "\r\n";
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size())
    qWarning("The modem call log %s was not written: %s", qPrintable(fileName_),
             qPrintable(file.errorString()));
}
