/*
 * Draws a pointing hand as a small frameless window that stays on top and takes neither the focus
 * nor mouse input. One outline serves both the window's mask and its painting, so a change to its
 * points alters both together.
 */
#include "ui/shell/training/pointerform.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

namespace {

// The outline of the hand: the index finger runs from the tip at (1, 1) down to the palm,
// the closed fingers and the thumb below it.
QPainterPath handOutline() {
  QPainterPath hand;
  hand.moveTo(1, 1);
  hand.lineTo(12, 4);
  hand.lineTo(40, 24);
  hand.lineTo(52, 22);
  hand.lineTo(62, 30);
  hand.lineTo(70, 30);
  hand.lineTo(78, 38);
  hand.lineTo(86, 40);
  hand.lineTo(96, 52);
  hand.lineTo(98, 66);
  hand.lineTo(84, 78);
  hand.lineTo(56, 78);
  hand.lineTo(40, 62);
  hand.lineTo(22, 56);
  hand.lineTo(20, 48);
  hand.lineTo(34, 46);
  hand.lineTo(30, 36);
  hand.lineTo(4, 12);
  hand.closeSubpath();
  return hand;
}

}  // namespace

TFormPointer::TFormPointer(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("FormPointer"));
  // Showing the hand must not take activation from the window in use.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(kWidth, kHeight);
  QBitmap mask(size());
  mask.fill(Qt::color0);
  QPainter painter(&mask);
  // One pixel wider than the pen that paints the outline, so the mask's hard edge does not cut
  // into the smoothed line.
  painter.setPen(QPen(Qt::color1, 3));
  painter.setBrush(Qt::color1);
  painter.drawPath(handOutline());
  painter.end();
  setMask(mask);
}

void TFormPointer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(QColor(255, 224, 189));
  painter.drawPath(handOutline());
  // The knuckles of the closed fingers.
  painter.setPen(QPen(QColor(120, 80, 50), 1));
  // Each line starts on a corner of the outline, (52, 22), (70, 30) and (86, 40); if those points
  // move, these must follow.
  painter.drawLine(52, 22, 56, 36);
  painter.drawLine(70, 30, 72, 44);
  painter.drawLine(86, 40, 86, 52);
}
