#pragma once

// Widgets that draw the same part again and again on every paint (a caption section, a scroll
// bar) may draw it once into a picture and put that picture in its place from then on. These
// are the rules that keep every pixel as the part itself would draw it.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <functional>

// The settings of a painter that a part draws with beside its own state; a picture is drawn
// with them and kept under them.
struct PainterLook {
  QFont font;
  QPen pen;
  QBrush brush;
  QBrush background;
  int backgroundMode = Qt::TransparentMode;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  QPainter::RenderHints hints;

  static PainterLook of(const QPainter& painter);
  void applyTo(QPainter& painter) const;
  bool operator==(const PainterLook&) const = default;
};

// A picture drawn at whole pixels lands on this painter pixel for pixel: it neither scales,
// nor fades, nor mixes otherwise what it puts where it was drawn.
bool PutsPicturesAsDrawn(const QPainter& painter);

// What `draw` paints on a picture of that size, with the painter's settings of `look`; null
// unless every pixel of it came out opaque, so that it covers what lies under it as drawing
// the part itself would.
QImage DrawnOpaque(QSize size, const PainterLook& look, const std::function<void(QPainter&)>& draw);
