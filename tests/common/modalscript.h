#pragma once

// Answering modal windows (dialogs, report previews) in tests as a user would, one after the
// other as they open.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

// Answers the modal windows in the order they are shown: each answer gets the window once it
// runs its own event loop. A window shown when no answer is left is cancelled and counted.
// The busy box is no question: it waits for a poll the panel link began on its own (a test
// cannot tell when one starts) and closes itself, so it is left to do that, as a user would.
class ModalScript : public QObject {
 public:
  using Answer = std::function<void(QDialog*)>;

  explicit ModalScript(std::deque<Answer> answers) : answers_(std::move(answers)) {
    qApp->installEventFilter(this);
  }
  ~ModalScript() override { qApp->removeEventFilter(this); }

  // Object names of the windows shown, in order.
  const QStringList& shown() const { return shown_; }
  // Windows shown when no answer was left.
  int unexpected() const { return unexpected_; }
  bool finished() const { return answers_.empty(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      if (dialog && dialog->isWindow() && dialog->isModal() &&
          dialog->objectName() != QLatin1String("BusyForm")) {
        QPointer<QDialog> window(dialog);
        shown_ << dialog->objectName();
        QTimer::singleShot(0, this, [this, window] {
          if (!window) return;
          if (answers_.empty()) {
            ++unexpected_;
            window->reject();
            return;
          }
          Answer answer = std::move(answers_.front());
          answers_.pop_front();
          answer(window);
        });
      }
    }
    return false;
  }

 private:
  std::deque<Answer> answers_;
  QStringList shown_;
  int unexpected_ = 0;
};
