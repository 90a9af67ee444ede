/*
 * Runs the queued start-up steps one per pass of the event loop after the window's first paint,
 * and carries a step's exception out of the loop to Finish, which otherwise runs whatever is left.
 */
#include "ui/shell/startsteps.h"

#include <QDialog>
#include <utility>

void TStartSteps::RunAfterFirstFrame(QDialog* window) {
  fWindow = window;
  WatchFirstFrame(window);
}

void TStartSteps::RunFront() {
  const std::function<void()> step = TakeFront();
  try {
    step();
  } catch (...) {
    fSteps.clear();
    throw;
  }
}

void TStartSteps::RunNext() {
  // A pass posted earlier may arrive after Finish has emptied the list.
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
  StopWatching();
  fWindow = nullptr;
  // The error is cleared as it is thrown, so a second Finish does not throw it again.
  if (fFailure) std::rethrow_exception(std::exchange(fFailure, nullptr));
  while (!fSteps.empty()) RunFront();
}
