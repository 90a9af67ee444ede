#pragma once

#include "ui/shell/stepsafterframe.h"

class QWidget;

// Work done once ahead of the moment it is needed, so that the technician's first request
// finds it done (a help page's fonts and layout code, the glyphs a window draws, tables built
// on first use): nothing it does is seen. The steps run once the window has painted a frame
// (TStepsAfterFrame). A step that fails is logged and the next one runs: the program works the
// same without any of them, only more slowly the first time.
class TIdleSteps : public TStepsAfterFrame {
 public:
  // The steps run on `window`'s event loop once it has painted (at once when it is showing).
  void RunAfterFirstFrame(QWidget* window);

 protected:
  void RunNext() override;
};
