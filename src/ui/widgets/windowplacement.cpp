/*
 * Places windows by their frame rectangles, so title bar and borders count, within the area of a
 * screen that the desktop leaves free. PlaceBeside picks a spot first and leaves the last word to
 * KeepInside. With no screen to be found, the area is empty and nothing is clamped.
 */
#include "ui/widgets/windowplacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

QRect AvailableScreenArea(const QWidget* widget) {
  const QScreen* screen = widget && widget->screen() ? widget->screen()
                                                     : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void KeepInside(QWidget& window, const QRect& area) {
  if (area.isEmpty()) return;
  QRect frame = window.frameGeometry();
  // Right and bottom come first so that left and top win: a frame 1200 wide in an area from 0 to
  // 999 goes to left -200, then back to 0.
  if (frame.right() > area.right()) frame.moveRight(area.right());
  if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
  if (frame.left() < area.left()) frame.moveLeft(area.left());
  if (frame.top() < area.top()) frame.moveTop(area.top());
  if (frame.topLeft() != window.frameGeometry().topLeft()) window.move(frame.topLeft());
}

void PlaceBeside(QWidget& window, const QWidget& anchor) {
  const QRect area = AvailableScreenArea(&anchor);
  const QRect beside = anchor.frameGeometry();
  const int width = window.frameGeometry().width();
  QPoint at(beside.left() + 40, beside.top() + 40);
  // QRect::right() is the last column inside: an anchor at 100, 500 wide, has right 599, so the
  // window starts at 600.
  if (beside.right() + width < area.right())
    at = QPoint(beside.right() + 1, beside.top());
  else if (beside.left() - width >= area.left())
    at = QPoint(beside.left() - width, beside.top());
  window.move(at);
  KeepInside(window, area);
}
