#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

class QWidget;

// Steps run on a window's event loop once it has painted a frame, one per pass of the loop so
// that the technician's input is answered between them, in the order they were added. What a
// failing step does to the rest is the kind's own (RunNext).
class TStepsAfterFrame : public QObject {
 public:
  void Add(std::function<void()> step);
  bool Pending() const { return !fSteps.empty(); }

 protected:
  // The first step is posted once `window` has painted.
  void WatchFirstFrame(QWidget* window);
  void StopWatching();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void PostNext();
  // Runs the next step (when one is left) and posts the one after it.
  virtual void RunNext() = 0;
  // Takes the first step off the list.
  std::function<void()> TakeFront();

  std::deque<std::function<void()>> fSteps;

 private:
  QPointer<QWidget> fWatched;
};
