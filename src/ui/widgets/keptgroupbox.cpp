#include "ui/widgets/keptgroupbox.h"

#include <QStyle>
#include <QStylePainter>

namespace {

// A window holds a few boxes in a few states each; the oldest look is dropped first.
constexpr size_t kMostBoxes = 16;

int boxesDrawn = 0;

}  // namespace

int KeptGroupBox::picturesDrawn() { return boxesDrawn; }

KeptGroupBox::KeptGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

KeptGroupBox::~KeptGroupBox() = default;

bool KeptGroupBox::putPicture() {
  if (!PaintsOnOwnGround(*this)) return false;
  // As QGroupBox paints itself, with the same option and painter (a style painter, which
  // stretches pictures smoothly).
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  QStylePainter painter(this);
  Look look{option.rect.size(),
            int(option.state),
            int(option.direction),
            int(option.features),
            int(option.subControls),
            int(option.activeSubControls),
            int(option.textAlignment),
            option.lineWidth,
            option.midLineWidth,
            option.palette,
            font(),
            option.text,
            option.textColor};
  return PutOnOwnGround(*this, painter,
                        ProgramPictures<Kept>(kMostBoxes, KeptPictures<Kept>::Forget::Oldest),
                        boxesDrawn, std::move(look), true, [&](QPainter& alone) {
                          style()->drawComplexControl(QStyle::CC_GroupBox, &option, &alone, this);
                        });
}

void KeptGroupBox::paintEvent(QPaintEvent* e) {
  if (!putPicture()) QGroupBox::paintEvent(e);
}
