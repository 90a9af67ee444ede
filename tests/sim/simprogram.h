#pragma once

// A simulator program of its own (vexosim, convsim), serving until the object goes or kill()
// ends it: line() is the path of the first line it announced ("pty <path>" or
// "modem <path>"), empty when it announced none within the wait.

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

class SimProgram {
 public:
  SimProgram(const QString& program, const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, arguments);
    if (!process_.waitForStarted()) return;
    QDeadlineTimer deadline(20000);
    while (!process_.canReadLine() && !deadline.hasExpired() &&
           process_.state() == QProcess::Running)
      process_.waitForReadyRead(100);
    if (process_.canReadLine())
      line_ = QString::fromLatin1(process_.readLine()).trimmed().section(u' ', 1);
  }
  ~SimProgram() { kill(); }
  SimProgram(const SimProgram&) = delete;
  SimProgram& operator=(const SimProgram&) = delete;

  const QString& line() const { return line_; }
  void kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished();
  }

 private:
  QProcess process_;
  QString line_;
};
