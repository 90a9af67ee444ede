#include "ui/widgets/keptground.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include "ui/widgets/keptpicture.h"

bool KeptGround::Paint(QWidget& widget) {
  const bool left = left_ && widget.testAttribute(Qt::WA_NoSystemBackground);
  keep(widget);
  return left;
}

bool KeptGround::Changes(const QEvent& event) {
  switch (event.type()) {
    // What the ground is filled with (the palette, its colour group) and who fills it (the
    // style, whether the widget is a window).
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::ParentChange:
      return true;
    default:
      return false;
  }
}

void KeptGround::Fill(QWidget& widget, const QRegion& region) {
  const bool styled = widget.testAttribute(Qt::WA_StyledBackground);
  if (!widget.autoFillBackground() && !styled) return;
  QPainter painter(&widget);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // One plain colour: every change of the palette is taken before the paint it causes, and the
  // ground is left to the widget only while it is one (keep).
  if (widget.autoFillBackground()) {
    const QBrush& ground = widget.palette().brush(widget.backgroundRole());
    for (const QRect& rect : region) painter.fillRect(rect, ground);
  }
  // A style's own ground, where it was set since without a change of style.
  if (styled) {
    QStyleOption option;
    option.initFrom(&widget);
    widget.style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, &widget);
  }
}

void KeptGround::keep(QWidget& widget) {
  const bool asked = widget.testAttribute(Qt::WA_NoSystemBackground);
  // Cleared elsewhere since: set again below where the ground still may be left.
  if (left_ && !asked) left_ = false;
  // Set by someone else, who wants no ground at all.
  if (!left_ && asked) return;
  const bool leave = PaintsOnOwnGround(widget) && !widget.isWindow() &&
                     !widget.testAttribute(Qt::WA_OpaquePaintEvent) &&
                     !widget.testAttribute(Qt::WA_PaintOnScreen);
  if (leave == left_) return;
  left_ = leave;
  widget.setAttribute(Qt::WA_NoSystemBackground, leave);
}
