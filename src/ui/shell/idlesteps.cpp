/*
 * Starts the queued steps once the window shows and runs one per RunNext call, so a step that
 * throws doesn't stop those after it.
 */
#include "ui/shell/idlesteps.h"

#include <QWidget>
#include <exception>

void TIdleSteps::RunAfterFirstFrame(QWidget* window) {
  if (window->isVisible())
    PostNext();
  else
    WatchFirstFrame(window);
}

void TIdleSteps::RunNext() {
  if (fSteps.empty()) return;
  const std::function<void()> step = TakeFront();
  try {
    step();
  } catch (const std::exception& error) {
    qWarning("A step done ahead failed: %s", error.what());
  } catch (...) {
    qWarning("A step done ahead failed");
  }
  if (!fSteps.empty()) PostNext();
}
