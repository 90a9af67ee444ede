#include "ui/shell/startsteps.h"

#include <QDialog>
#include <QEvent>
#include <utility>

void TStartSteps::Add(std::function<void()> step) { fSteps.push_back(std::move(step)); }

void TStartSteps::RunAfterFirstFrame(QDialog* window) {
  fWindow = window;
  window->installEventFilter(this);
}

bool TStartSteps::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fWindow && event->type() == QEvent::Paint) {
    watched->removeEventFilter(this);
    // The window paints once this event is handled: the frame is whole when the loop is back.
    PostNext();
  }
  return false;
}

void TStartSteps::PostNext() {
  QMetaObject::invokeMethod(this, [this] { RunNext(); }, Qt::QueuedConnection);
}

void TStartSteps::RunFront() {
  const std::function<void()> step = std::move(fSteps.front());
  fSteps.pop_front();
  try {
    step();
  } catch (...) {
    fSteps.clear();
    throw;
  }
}

void TStartSteps::RunNext() {
  if (fSteps.empty() || fFailure) return;
  try {
    RunFront();
  } catch (...) {
    // Nothing may leave through the event loop: the error waits for Finish.
    fFailure = std::current_exception();
    if (fWindow) fWindow->reject();
    return;
  }
  if (!fSteps.empty()) PostNext();
}

void TStartSteps::Finish() {
  if (fWindow) fWindow->removeEventFilter(this);
  fWindow = nullptr;
  if (fFailure) std::rethrow_exception(std::exchange(fFailure, nullptr));
  while (!fSteps.empty()) RunFront();
}
