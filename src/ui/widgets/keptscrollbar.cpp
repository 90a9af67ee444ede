#include "ui/widgets/keptscrollbar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

// A bar takes few looks while nothing moves it; a few are kept, the oldest dropped first.
constexpr size_t kMaxKept = 8;

}  // namespace

KeptScrollBar::KeptScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

KeptScrollBar::~KeptScrollBar() = default;

KeptScrollBar::Look KeptScrollBar::lookOf(const QStyleOptionSlider& option,
                                          const QPainter& painter) {
  return {option.rect.size(),
          int(option.state),
          int(option.direction),
          int(option.orientation),
          int(option.subControls),
          int(option.activeSubControls),
          option.palette.cacheKey(),
          option.minimum,
          option.maximum,
          option.sliderPosition,
          option.sliderValue,
          option.singleStep,
          option.pageStep,
          int(option.tickPosition),
          option.tickInterval,
          int(option.notchTarget),
          option.upsideDown,
          option.dialWrapping,
          int(option.keyboardModifiers),
          PainterLook::of(painter)};
}

bool KeptScrollBar::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::Polish:
      fKept.clear();
      break;
    default:
      break;
  }
  return QScrollBar::event(e);
}

void KeptScrollBar::paintEvent(QPaintEvent* e) {
  // As the bar draws itself while no pointer is over it and no button held on it: its lit or
  // sunken part is then none.
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  const bool still = !testAttribute(Qt::WA_UnderMouse) && !fHeld && !isSliderDown();
  const QPalette& colors = option.palette;
  const bool solid = colors.brush(QPalette::Button).style() == Qt::SolidPattern &&
                     colors.brush(QPalette::Window).style() == Qt::SolidPattern &&
                     colors.brush(QPalette::Base).style() == Qt::SolidPattern;
  {
    QPainter painter(this);
    if (still && solid && PutsPicturesAsDrawn(painter)) {
      Look look = lookOf(option, painter);
      auto kept = std::find_if(fKept.begin(), fKept.end(),
                               [&look](const Kept& each) { return each.look == look; });
      if (kept == fKept.end()) {
        if (fKept.size() >= kMaxKept) fKept.erase(fKept.begin());
        QImage picture = DrawnOpaque(option.rect.size(), look.painter, [&](QPainter& alone) {
          style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &alone, this);
        });
        fKept.push_back({std::move(look), std::move(picture)});
        kept = std::prev(fKept.end());
      }
      if (!kept->picture.isNull()) {
        painter.drawImage(QPoint(0, 0), kept->picture);
        return;
      }
    }
  }
  QScrollBar::paintEvent(e);
}

void KeptScrollBar::mousePressEvent(QMouseEvent* e) {
  fHeld = true;
  QScrollBar::mousePressEvent(e);
}

void KeptScrollBar::mouseReleaseEvent(QMouseEvent* e) {
  QScrollBar::mouseReleaseEvent(e);
  fHeld = e->buttons() != Qt::NoButton;
}

void KeptScrollBar::hideEvent(QHideEvent* e) {
  QScrollBar::hideEvent(e);
  fHeld = false;
}
