#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the warnings and errors the code logs (qWarning, qCritical) while it lives, and
// still passes every message on to the handler it replaced. One at a time.
class LogCapture {
 public:
  LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handle)) { current() = this; }
  ~LogCapture() {
    qInstallMessageHandler(previous_);
    current() = nullptr;
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The messages of warnings and worse, in order.
  QStringList warnings;

  // The warnings that contain `text`.
  QStringList containing(const QString& text) const { return warnings.filter(text); }

 private:
  static LogCapture*& current() {
    static LogCapture* capture = nullptr;
    return capture;
  }
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    LogCapture* capture = current();
    if (!capture) return;
    if (type == QtWarningMsg || type == QtCriticalMsg) capture->warnings << text;
    if (capture->previous_) capture->previous_(type, context, text);
  }

  QtMessageHandler previous_;
};
