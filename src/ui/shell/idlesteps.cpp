#include "ui/shell/idlesteps.h"

#include <QEvent>
#include <QWidget>
#include <exception>
#include <utility>

void TIdleSteps::Add(std::function<void()> step) { fSteps.push_back(std::move(step)); }

void TIdleSteps::RunAfterFirstFrame(QWidget* window) {
  if (window->isVisible()) {
    PostNext();
    return;
  }
  fWindow = window;
  window->installEventFilter(this);
}

bool TIdleSteps::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fWindow && event->type() == QEvent::Paint) {
    watched->removeEventFilter(this);
    fWindow = nullptr;
    // The window paints once this event is handled: the frame is whole when the loop is back.
    PostNext();
  }
  return false;
}

void TIdleSteps::PostNext() {
  QMetaObject::invokeMethod(this, [this] { RunNext(); }, Qt::QueuedConnection);
}

void TIdleSteps::RunNext() {
  if (fSteps.empty()) return;
  const std::function<void()> step = std::move(fSteps.front());
  fSteps.pop_front();
  try {
    step();
  } catch (const std::exception& error) {
    qWarning("A step done ahead failed: %s", error.what());
  } catch (...) {
    qWarning("A step done ahead failed");
  }
  if (!fSteps.empty()) PostNext();
}
