/*
 * Fills a band with controls for the report engine to print. The public functions go through
 * add(), which sets kind, place, text and font, leaves the other settings at their defaults and
 * returns the stored control, so that the caller can change the rest in place.
 */
#include "reports/frame/reportband.h"

#include "reports/frame/reportengine.h"

ReportControl& ReportBand::add(ReportControl::Kind kind, const QRectF& rect, const QString& text,
                               const QFont& font) {
  ReportControl control;
  control.kind = kind;
  control.rect = rect;
  control.text = text;
  control.font = font;
  controls.push_back(std::move(control));
  return controls.back();
}

ReportControl& ReportBand::addLabel(const QRectF& rect, const QString& caption,
                                    const QFont& font) {
  return add(ReportControl::Kind::Label, rect, caption, font);
}

// The width is measured once, here: a longer text or a larger font set on the returned control
// later does not widen its place.
ReportControl& ReportBand::addCaption(const QPointF& at, double height, const QString& caption,
                                      const QFont& font) {
  // One unit more than the text measures, so that rounding never leaves it short.
  return addLabel(QRectF(at, QSizeF(ReportTextWidth(font, caption) + 1, height)), caption, font);
}

ReportControl& ReportBand::addField(const QRectF& rect, const QString& field, const QFont& font) {
  return add(ReportControl::Kind::Field, rect, field, font);
}

ReportControl& ReportBand::addShape(const QRectF& rect, const QColor& fill) {
  ReportControl& shape = add(ReportControl::Kind::Shape, rect, {}, {});
  shape.fill = fill;
  shape.exported = false;
  return shape;
}

// The text stays empty here, since the engine writes the date and time when the band prints.
ReportControl& ReportBand::addDateTime(const QRectF& rect, const QFont& font) {
  return add(ReportControl::Kind::DateTime, rect, {}, font);
}

ReportControl& ReportBand::addPageNumber(const QRectF& rect, const QFont& font) {
  return add(ReportControl::Kind::PageNumber, rect, {}, font);
}

QFont ReportFont(double pointSize, bool bold, const QString& family) {
  QFont font(family);
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}
