#include "ui/widgets/keptcombobox.h"

#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <optional>

namespace {

// A window holds a box or two showing a few items each; the oldest look is dropped first.
constexpr size_t kMostComboBoxes = 16;

}  // namespace

KeptComboBox::KeptComboBox(QWidget* parent) : KeptControl(parent) {}

KeptComboBox::~KeptComboBox() = default;

bool KeptComboBox::putPicture(int& drawn) {
  // A style sheet may draw a box by its name or its place, which its look does not hold. An
  // editable box draws its frame as its text field stands (its focus, its text), which its look
  // does not hold either.
  if (style()->inherits("QStyleSheetStyle") || isEditable()) return false;
  // As QComboBox paints itself, with the same option and painter (a style painter, with the
  // pen of the box's text).
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  const std::optional<QRgb> ground = PlainGroundUnder(*this, painter);
  if (!ground) return false;
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // What the box shows where no item is chosen.
  const QString placeholder =
      currentIndex() < 0 && !placeholderText().isEmpty() ? placeholderText() : QString();
  Look look{{option.rect.size(), int(option.state), int(option.direction), option.palette, font(),
             option.currentText, option.currentIcon.cacheKey(), option.iconSize, *ground},
            int(option.subControls),
            int(option.activeSubControls),
            int(option.textAlignment),
            option.frame,
            option.popupRect,
            placeholder};
  return PutOnGround(
      *this, painter, ProgramPictures<Kept>(kMostComboBoxes, KeptPictures<Kept>::Forget::Oldest),
      drawn, std::move(look), *ground, [&](QPainter& alone) {
        style()->drawComplexControl(QStyle::CC_ComboBox, &option, &alone, this);
        QStyleOptionComboBox label = option;
        if (!placeholder.isEmpty()) {
          label.palette.setBrush(QPalette::ButtonText, label.palette.placeholderText());
          label.currentText = placeholder;
        }
        style()->drawControl(QStyle::CE_ComboBoxLabel, &label, &alone, this);
      });
}
