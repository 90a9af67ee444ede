#include "ui/widgets/keptscrollbar.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

// A bar takes few looks while nothing moves it; a few are kept, the oldest dropped first.
constexpr size_t kMaxKept = 16;

int drawn = 0;

}  // namespace

int KeptScrollBar::picturesDrawn() { return drawn; }

KeptScrollBar::KeptScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

KeptScrollBar::~KeptScrollBar() = default;

QSize KeptScrollBar::sizeHint() const {
  // Measured after the polish, as QScrollBar measures: polishing may set the font or the style.
  ensurePolished();
  // A style sheet may size a bar by its state or its place, and a style that fades its bars in
  // and out may size them by theirs; then QScrollBar answers each time.
  if (!qApp->styleSheet().isEmpty() || style() != QApplication::style() ||
      style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this))
    return QScrollBar::sizeHint();
  // The style measures a bar in the font's resolution, which is the vertical one.
  SizeLook look{style(),       int(orientation()), int(layoutDirection()),
                logicalDpiY(), isEnabled(),        font()};
  if (!fHint || !(fHint->first == look)) fHint.emplace(std::move(look), QScrollBar::sizeHint());
  return fHint->second;
}

KeptScrollBar::Look KeptScrollBar::lookOf(const QStyleOptionSlider& option,
                                          const QPainter& painter) {
  return {option.rect.size(),
          int(option.state),
          int(option.direction),
          int(option.orientation),
          int(option.subControls),
          int(option.activeSubControls),
          option.palette,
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

void KeptScrollBar::paintEvent(QPaintEvent* e) {
  // As the bar draws itself while no pointer is over it and no button held on it: its lit or
  // sunken part is then none.
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  // A style that fades its bars in and out draws each frame of that from the bar's own state.
  const bool still = !testAttribute(Qt::WA_UnderMouse) && !fHeld && !isSliderDown() &&
                     !style()->inherits("QStyleSheetStyle") &&
                     !style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this);
  const QPalette& colors = option.palette;
  const bool solid = colors.brush(QPalette::Button).style() == Qt::SolidPattern &&
                     colors.brush(QPalette::Window).style() == Qt::SolidPattern &&
                     colors.brush(QPalette::Base).style() == Qt::SolidPattern;
  {
    QPainter painter(this);
    if (still && solid && PutsPicturesAsDrawn(painter)) {
      QStyle* const drawer = style();
      Kept look{drawer, lookOf(option, painter)};
      KeptPictures<Kept>& kept =
          ProgramPictures<Kept>(kMaxKept, KeptPictures<Kept>::Forget::Oldest);
      const QImage& picture = kept.FindOrDraw(std::move(look), [&] {
        ++drawn;
        return DrawnOpaque(option.rect.size(), PainterLook::of(painter), [&](QPainter& alone) {
          drawer->drawComplexControl(QStyle::CC_ScrollBar, &option, &alone, this);
        });
      });
      if (!picture.isNull()) {
        painter.drawImage(QPoint(0, 0), picture);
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
