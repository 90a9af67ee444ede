#pragma once

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "reports/frame/reportpreview.h"

// Watches for report previews: each one shown is inspected once its own event loop runs,
// then closed as the user closes it.
class PreviewWatcher : public QObject {
 public:
  using Inspect = std::function<void(ReportPreview*)>;
  explicit PreviewWatcher(Inspect inspect = {}) : inspect_(std::move(inspect)) {
    qApp->installEventFilter(this);
  }
  ~PreviewWatcher() override { qApp->removeEventFilter(this); }

  int shown() const { return shown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* preview = dynamic_cast<ReportPreview*>(watched);
    if (preview && event->type() == QEvent::Show) {
      ++shown_;
      QPointer<ReportPreview> window(preview);
      QTimer::singleShot(0, this, [this, window] {
        if (!window) return;
        if (inspect_) inspect_(window);
        window->reject();
      });
    }
    return false;
  }

 private:
  Inspect inspect_;
  int shown_ = 0;
};
