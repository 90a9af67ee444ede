#pragma once

#include <QPointer>
#include <exception>

#include "ui/shell/stepsafterframe.h"

class QDialog;

// Steps of the start that the logon window need not wait for. Once the window has painted its
// first frame they run on its event loop (TStepsAfterFrame), so that the technician's typing is
// answered between them; Finish runs those left at once (at the latest when the logon ends).
// A step that throws drops the steps after it and closes the window (rejected); Finish throws
// that error again, as if the step had run where Finish is called.
class TStartSteps : public TStepsAfterFrame {
 public:
  // The steps run on `window`'s event loop once it has painted.
  void RunAfterFirstFrame(QDialog* window);
  void Finish();

 protected:
  void RunNext() override;

 private:
  // Runs the first step; one that throws drops the steps after it.
  void RunFront();

  std::exception_ptr fFailure;
  QPointer<QDialog> fWindow;
};
