#pragma once

#include <QCheckBox>
#include <functional>

// A loop's check box on a page of the diagnostics window. The space bar reports the state the
// box is about to take (it has not toggled yet when the key goes down); a left-button release
// reports the state the click left. Other keys and buttons report nothing. Setting the box from
// code reports nothing either.
class TLoopCheckBox : public QCheckBox {
 public:
  TLoopCheckBox(int aLoop, const QString& aText, QWidget* parent = nullptr)
      : QCheckBox(aText, parent), fLoop(aLoop) {}

  // The box's loop number, 1 to 4.
  int Tag() const { return fLoop; }
  std::function<void(int aLoop, bool aSelection)> OnSelection;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int fLoop;
};
