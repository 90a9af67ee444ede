#pragma once

#include <QPoint>
#include <optional>

// The path of the training pointer from where it stands to a target, one step per tick.
// The pointer follows the straight line between the two points: the axis with the larger
// distance advances by the step, the other coordinate is computed from the line (rounded up),
// so the path never drifts however many ticks it takes. The pointer stops on the last step
// short of the target, within one step of it; it is never placed on the target itself.
class TPointerPath {
 public:
  TPointerPath(QPoint from, QPoint to, int inc);

  // Advances one step: the position to place the pointer at, or nothing when the move has
  // ended (the pointer stays where it was).
  std::optional<QPoint> Tick();
  bool Finished() const { return fFinished; }

 private:
  int X1, Y1, X2, Y2;
  int X, Y;
  int fInc;
  bool fFinished = false;
};
