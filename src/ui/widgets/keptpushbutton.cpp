#include "ui/widgets/keptpushbutton.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QStyle>
#include <QStylePainter>
#include <utility>

#include "ui/widgets/keptsizes.h"

namespace {

// A window holds a few buttons in a few states each; the oldest look is dropped first.
constexpr size_t kMostButtons = 32;

int buttonsDrawn = 0;

}  // namespace

int KeptPushButton::picturesDrawn() { return buttonsDrawn; }

KeptPushButton::KeptPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

KeptPushButton::~KeptPushButton() = default;

struct KeptPushButton::SizeLook {
  QString text;
  QFont font;
  int state, direction, features, dpiX, dpiY;
  qint64 icon;
  QSize iconSize;
  QPointer<QStyle> style;  // null once the style is gone: then the answer matches no button
  bool operator==(const SizeLook& other) const {
    return style && style == other.style && text == other.text && state == other.state &&
           direction == other.direction && features == other.features && dpiX == other.dpiX &&
           dpiY == other.dpiY && icon == other.icon && iconSize == other.iconSize &&
           font == other.font;
  }
};

QSize KeptPushButton::sizeHint() const {
  // Measured after the polish, as QPushButton measures: polishing may set the font.
  ensurePolished();
  // A style sheet may style a button by its name or its place; then QPushButton answers.
  if (!qApp->styleSheet().isEmpty() || style() != QApplication::style())
    return QPushButton::sizeHint();
  QStyleOptionButton option;
  initStyleOption(&option);
  SizeLook look{option.text,          font(),        int(option.state), int(option.direction),
                int(option.features), logicalDpiX(), logicalDpiY(),     option.icon.cacheKey(),
                option.iconSize,      style()};
  return KeptSizes<SizeLook, QSize>::find(std::move(look),
                                          [this] { return QPushButton::sizeHint(); });
}

bool KeptPushButton::putPicture() {
  if (!PaintsOnOwnGround(*this)) return false;
  // As QPushButton paints itself, with the same option and painter (a style painter, which
  // stretches pictures smoothly).
  QStyleOptionButton option;
  initStyleOption(&option);
  QStylePainter painter(this);
  Look look{option.rect.size(),   int(option.state),      int(option.direction),
            int(option.features), option.palette,         font(),
            option.text,          option.icon.cacheKey(), option.iconSize};
  return PutOnOwnGround(
      *this, painter, ProgramPictures<Kept>(kMostButtons, KeptPictures<Kept>::Forget::Oldest),
      buttonsDrawn, std::move(look), true,
      [&](QPainter& alone) { style()->drawControl(QStyle::CE_PushButton, &option, &alone, this); });
}

bool KeptPushButton::event(QEvent* e) {
  const bool changes = KeptGround::Changes(*e);
  const bool handled = QPushButton::event(e);
  if (changes) fGround.Changed(*this);
  return handled;
}

void KeptPushButton::paintEvent(QPaintEvent* e) {
  const bool groundLeft = fGround.Paint(*this);
  if (putPicture()) return;
  if (groundLeft) KeptGround::Fill(*this, e->region());
  QPushButton::paintEvent(e);
}
