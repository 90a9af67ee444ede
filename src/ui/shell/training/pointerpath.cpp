/*
 * Steps a point along a straight line, with Tick recomputing the second coordinate from the
 * endpoints: from (0,0) to (10,5) by 4 it gives (4,2) and (8,4), then ends because 12 is past 10.
 */
#include "ui/shell/training/pointerpath.h"

#include <cmath>
#include <cstdlib>

TPointerPath::TPointerPath(QPoint from, QPoint to, int inc)
    : X1(from.x()), Y1(from.y()), X2(to.x()), Y2(to.y()), X(X1), Y(Y1), fInc(inc) {}

std::optional<QPoint> TPointerPath::Tick() {
  if (fFinished) return std::nullopt;
  const int dx = std::abs(X1 - X2);
  const int dy = std::abs(Y1 - Y2);
  // Moves one coordinate a step towards its target; false when it is no longer short of it.
  const auto advance = [this](int& coord, int start, int target) {
    coord += target < start ? -fInc : fInc;
    return target < start ? coord > target : coord < target;
  };
  std::optional<QPoint> next;
  // A vertical line has no slope to divide by.
  if (X1 == X2) {
    if (advance(Y, Y1, Y2)) next = QPoint(X1, Y);
  } else {
    const double a = double(Y2 - Y1) / double(X2 - X1);
    const double b = Y1 - a * X1;
    if (dy < dx) {
      if (advance(X, X1, X2)) next = QPoint(X, int(std::ceil(a * X + b)));
    } else if (advance(Y, Y1, Y2)) {
      // Here dy >= dx > 0, so a is not zero.
      next = QPoint(int(std::ceil((Y - b) / a)), Y);
    }
  }
  if (!next) fFinished = true;
  return next;
}
