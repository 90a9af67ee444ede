/*
 * Holds a queue of steps and starts it from an event filter: the watched window's first paint
 * event removes the filter and posts RunNext, where the derived class takes one step, runs it and
 * posts the next pass.
 */
#include "ui/shell/stepsafterframe.h"

#include <QEvent>
#include <QWidget>
#include <utility>

void TStepsAfterFrame::Add(std::function<void()> step) { fSteps.push_back(std::move(step)); }

void TStepsAfterFrame::WatchFirstFrame(QWidget* window) {
  fWatched = window;
  window->installEventFilter(this);
}

void TStepsAfterFrame::StopWatching() {
  if (fWatched) fWatched->removeEventFilter(this);
  fWatched = nullptr;
}

bool TStepsAfterFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fWatched && event->type() == QEvent::Paint) {
    watched->removeEventFilter(this);
    // The window paints once this event is handled: the frame is whole when the loop is back.
    PostNext();
  }
  // The event is passed on, so the window still paints.
  return false;
}

void TStepsAfterFrame::PostNext() {
  QMetaObject::invokeMethod(this, [this] { RunNext(); }, Qt::QueuedConnection);
}

// The list must not be empty: front() on an empty deque is undefined.
std::function<void()> TStepsAfterFrame::TakeFront() {
  std::function<void()> step = std::move(fSteps.front());
  fSteps.pop_front();
  return step;
}
