#include "ui/widgets/keptradiobutton.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <optional>

namespace {

// A window holds a few buttons, each checked or not, on a ground or two; the oldest look is
// dropped first.
constexpr size_t kMostRadioButtons = 16;

}  // namespace

KeptRadioButton::KeptRadioButton(const QString& text, QWidget* parent)
    : KeptControl(text, parent) {}

KeptRadioButton::~KeptRadioButton() = default;

bool KeptRadioButton::putPicture(int& drawn) {
  // A style sheet may draw a button by its name or its place, which its look does not hold.
  if (style()->inherits("QStyleSheetStyle")) return false;
  // As QRadioButton paints itself, with the same option and painter (a style painter).
  QStylePainter painter(this);
  const std::optional<QRgb> ground = PlainGroundUnder(*this, painter);
  if (!ground) return false;
  QStyleOptionButton option;
  initStyleOption(&option);
  Look look{
      option.rect.size(), int(option.state),      int(option.direction), option.palette, font(),
      option.text,        option.icon.cacheKey(), option.iconSize,       *ground};
  return PutOnGround(*this, painter,
                     ProgramPictures<Kept>(kMostRadioButtons, KeptPictures<Kept>::Forget::Oldest),
                     drawn, std::move(look), *ground, [&](QPainter& alone) {
                       style()->drawControl(QStyle::CE_RadioButton, &option, &alone, this);
                     });
}
