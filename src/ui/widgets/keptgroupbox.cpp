#include "ui/widgets/keptgroupbox.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QStyle>
#include <QStylePainter>
#include <utility>

#include "ui/widgets/keptsizes.h"

namespace {

// A window holds a few boxes in a few states each; the oldest look is dropped first.
constexpr size_t kMostBoxes = 16;

int boxesDrawn = 0;

}  // namespace

int KeptGroupBox::picturesDrawn() { return boxesDrawn; }

KeptGroupBox::KeptGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

KeptGroupBox::~KeptGroupBox() = default;

struct KeptGroupBox::SizeLook {
  QString text;
  QFont font;
  int state, direction, features, subControls, textAlignment, lineWidth, midLineWidth, dpiX, dpiY;
  bool checkable;
  QSize contents;          // the least size of what the box holds, as its layout answers it
  QPointer<QStyle> style;  // null once the style is gone: then the answer matches no box
  bool operator==(const SizeLook& other) const {
    return style && style == other.style && text == other.text && state == other.state &&
           direction == other.direction && features == other.features &&
           subControls == other.subControls && textAlignment == other.textAlignment &&
           lineWidth == other.lineWidth && midLineWidth == other.midLineWidth &&
           dpiX == other.dpiX && dpiY == other.dpiY && checkable == other.checkable &&
           contents == other.contents && font == other.font;
  }
};

QSize KeptGroupBox::minimumSizeHint() const {
  // A style sheet may style a box by its name or its place; then QGroupBox answers.
  if (!qApp->styleSheet().isEmpty() || style() != QApplication::style())
    return QGroupBox::minimumSizeHint();
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  SizeLook look{option.text,
                font(),
                int(option.state),
                int(option.direction),
                int(option.features),
                int(option.subControls),
                int(option.textAlignment),
                option.lineWidth,
                option.midLineWidth,
                logicalDpiX(),
                logicalDpiY(),
                isCheckable(),
                QWidget::minimumSizeHint(),
                style()};
  return KeptSizes<SizeLook, QSize>::find(std::move(look),
                                          [this] { return QGroupBox::minimumSizeHint(); });
}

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

bool KeptGroupBox::event(QEvent* e) {
  const bool changes = KeptGround::Changes(*e);
  const bool handled = QGroupBox::event(e);
  if (changes) fGround.Changed(*this);
  return handled;
}

void KeptGroupBox::paintEvent(QPaintEvent* e) {
  const bool groundLeft = fGround.Paint(*this);
  if (putPicture()) return;
  if (groundLeft) KeptGround::Fill(*this, e->region());
  QGroupBox::paintEvent(e);
}
