#include "ui/widgets/keptpicture.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>

PainterLook PainterLook::of(const QPainter& painter) {
  return {painter.font(),
          painter.pen(),
          painter.brush(),
          painter.background(),
          int(painter.backgroundMode()),
          painter.layoutDirection(),
          painter.renderHints()};
}

void PainterLook::applyTo(QPainter& painter) const {
  // All of the font, not only what was set on it: the rest would come from the picture's own
  // default font.
  QFont whole = font;
  whole.setResolveMask(QFont::AllPropertiesResolved);
  painter.setFont(whole);
  painter.setPen(pen);
  painter.setBrush(brush);
  painter.setBackground(background);
  painter.setBackgroundMode(Qt::BGMode(backgroundMode));
  painter.setLayoutDirection(direction);
  painter.setRenderHints(hints);
}

bool PutsPicturesAsDrawn(const QPainter& painter) {
  const QTransform& at = painter.deviceTransform();
  return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster &&
         at.type() <= QTransform::TxTranslate && at.dx() == std::floor(at.dx()) &&
         at.dy() == std::floor(at.dy()) && painter.device()->devicePixelRatio() == 1.0 &&
         painter.opacity() == 1.0 &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

QImage DrawnOpaque(QSize size, const PainterLook& look,
                   const std::function<void(QPainter&)>& draw) {
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    look.applyTo(painter);
    draw(painter);
  }
  const int width = picture.width();
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    if (std::any_of(line, line + width, [](QRgb pixel) { return qAlpha(pixel) != 255; }))
      return {};
  }
  // Opaque, it is put in place pixel for pixel without blending.
  return picture.convertToFormat(QImage::Format_RGB32);
}
