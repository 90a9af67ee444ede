#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <exception>
#include <functional>

class QDialog;

// Steps of the start that the logon window need not wait for. Once the window has painted its
// first frame they run on its event loop one at a time, so that the technician's typing is
// answered between them; Finish runs those left at once (at the latest when the logon ends).
// They run in the order they were added. A step that throws drops the steps after it and
// closes the window (rejected); Finish throws that error again, as if the step had run where
// Finish is called.
class TStartSteps : public QObject {
 public:
  void Add(std::function<void()> step);
  // The steps run on `window`'s event loop once it has painted.
  void RunAfterFirstFrame(QDialog* window);
  void Finish();
  bool Pending() const { return !fSteps.empty(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PostNext();
  void RunNext();
  // Runs the first step; one that throws drops the steps after it.
  void RunFront();

  std::deque<std::function<void()>> fSteps;
  std::exception_ptr fFailure;
  QPointer<QDialog> fWindow;
};
