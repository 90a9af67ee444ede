/*
 * Draws two small pictures with QPainter, so the pages need no image files for them. Each call
 * paints a new pixmap, cleared to transparent first because a fresh QPixmap holds undefined
 * pixels.
 */
#include "ui/shell/frontpages/convpictures.h"

#include <QPainter>

QPixmap ConvAccountPicture() {
  QPixmap pixmap(64, 48);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(QColor(0xD8, 0xD8, 0xC8));
  painter.drawRect(QRectF(8, 14, 48, 30));
  painter.setBrush(QColor(0x30, 0x60, 0xA0));
  painter.drawRect(QRectF(14, 20, 36, 14));
  painter.drawLine(QPointF(32, 14), QPointF(32, 4));
  painter.drawEllipse(QPointF(32, 4), 3, 3);
  return pixmap;
}

QPixmap ModemFrame(int f) {
  QPixmap pixmap(48, 24);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0x40, 0x40, 0x48));
  painter.setPen(Qt::black);
  painter.drawRoundedRect(QRectF(1, 6, 46, 16), 3, 3);
  // The lights start at x = 6, 16, 26 and 36. An f outside 0 to 3 matches none and leaves all four
  // dark.
  for (int light = 0; light < 4; ++light) {
    painter.setBrush(light == f ? QColor(Qt::green) : QColor(0x20, 0x50, 0x20));
    painter.drawEllipse(QRectF(6 + light * 10, 11, 6, 6));
  }
  return pixmap;
}
