#pragma once

// A probe for start-time measurements: with QUENBY_FIRST_FRAME_PROBE set in the environment,
// the process prints "first-frame <ns>" (the monotonic clock, as CLOCK_MONOTONIC counts it),
// "window <object name>" and its peak resident size "peak-rss <KiB>" on standard output as soon
// as the first modal window (the logon window) has painted its first frame. It then cancels that
// window, so that the program ends as after a logon given up: work the start left running in
// the background (the built-in files written on a thread) finishes, and the next start finds
// the files current instead of writing them again. A benchmark that starts the program notes
// the clock before the exec and reads the time the window needed.
// Without the variable nothing is installed.

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdio>

class FirstFrameProbe : public QObject {
 public:
  // Installs the probe on the application when the environment asks for it.
  static void installIfAsked() {
    if (qEnvironmentVariableIsEmpty("QUENBY_FIRST_FRAME_PROBE")) return;
    static FirstFrameProbe probe;
    QCoreApplication::instance()->installEventFilter(&probe);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow() || !widget->isModal()) return false;
    name_ = widget->objectName().toLocal8Bit();
    window_ = qobject_cast<QDialog*>(widget);
    // The window paints itself (and its children) once this event is handled: the frame is
    // whole when the event loop comes back.
    QMetaObject::invokeMethod(this, [this] { report(); }, Qt::QueuedConnection);
    QCoreApplication::instance()->removeEventFilter(this);
    return false;
  }

 private:
  void report() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("first-frame %lld\nwindow %s\npeak-rss %ld\n",
                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, name_.constData(),
                usage.ru_maxrss);
    std::fflush(stdout);
    if (window_)
      window_->reject();
    else
      _exit(0);
  }

  QByteArray name_;
  QPointer<QDialog> window_;
};
