#pragma once

// The log of a modem line's calls: every step the line reports (dialling, ringing, connected,
// failed, hanging up, port released) appended with its date and time to one text file, the
// file opened and closed for each line so that it is complete at every moment.

#include <QMetaObject>
#include <QString>
#include <utility>

class ModemLine;

class ModemCallLog {
 public:
  explicit ModemCallLog(QString fileName) : fileName_(std::move(fileName)) {}
  ~ModemCallLog();
  ModemCallLog(const ModemCallLog&) = delete;
  ModemCallLog& operator=(const ModemCallLog&) = delete;

  const QString& FileName() const { return fileName_; }
  // The modem line whose steps are logged; nullptr detaches the one logged.
  void SetTapiDevice(ModemLine* device);
  ModemLine* TapiDevice() const { return device_; }

 private:
  void add(const QString& text);

  QString fileName_;
  ModemLine* device_ = nullptr;
  QMetaObject::Connection connection_;
};
