#include "ui/widgets/keptpushbutton.h"

#include <QStyle>
#include <QStylePainter>

namespace {

// A window holds a few buttons in a few states each; the oldest look is dropped first.
constexpr size_t kMostButtons = 32;

int buttonsDrawn = 0;

}  // namespace

int KeptPushButton::picturesDrawn() { return buttonsDrawn; }

KeptPushButton::KeptPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

KeptPushButton::~KeptPushButton() = default;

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

void KeptPushButton::paintEvent(QPaintEvent* e) {
  if (!putPicture()) QPushButton::paintEvent(e);
}
