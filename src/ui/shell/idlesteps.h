#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

class QWidget;

// Work done once ahead of the moment it is needed, so that the technician's first request
// finds it done (a help page's fonts and layout code, the glyphs a window draws, tables built
// on first use): nothing it does is seen. Once the window has painted a frame the steps run on
// its event loop one at a time, so that input is answered between them, in the order they
// were added. A step that fails is logged and the next one runs: the program works the same
// without any of them, only more slowly the first time.
class TIdleSteps : public QObject {
 public:
  void Add(std::function<void()> step);
  // The steps run on `window`'s event loop once it has painted (at once when it is showing).
  void RunAfterFirstFrame(QWidget* window);
  bool Pending() const { return !fSteps.empty(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PostNext();
  void RunNext();

  std::deque<std::function<void()>> fSteps;
  QPointer<QWidget> fWindow;
};
