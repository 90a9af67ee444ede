#pragma once

// A pseudo-terminal made by socat under a name of the test's choosing: a symbolic link such
// as <folder>/ttyUSB0 to the pseudo-terminal a program opens, joined to `farEnd`, another
// socat address (a second pseudo-terminal, or a simulator's line opened as a file). socat
// runs while the object lives.

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>

class SocatPty {
 public:
  SocatPty(const QString& link, const QString& farEnd) : link_(link) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("socat"),
                   {QStringLiteral("PTY,rawer,echo=0,link=") + link, farEnd});
    if (!process_.waitForStarted(5000)) return;
    // socat makes the link once its pseudo-terminal is open.
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(link) && !deadline.hasExpired() &&
           process_.state() == QProcess::Running)
      QThread::msleep(10);
  }
  ~SocatPty() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }
  SocatPty(const SocatPty&) = delete;
  SocatPty& operator=(const SocatPty&) = delete;

  bool started() const {
    return process_.state() == QProcess::Running && QFileInfo::exists(link_);
  }
  const QString& link() const { return link_; }
  // The pseudo-terminal the link names ("/dev/pts/3").
  QString target() const { return QFileInfo(link_).symLinkTarget(); }

 private:
  QString link_;
  QProcess process_;
};
