#include "ui/widgets/keptlabel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

KeptLabel::KeptLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

KeptLabel::~KeptLabel() = default;

bool KeptLabel::Look::operator==(const Look& other) const {
  return style && style == other.style && size == other.size && text == other.text &&
         alignment == other.alignment && state == other.state && direction == other.direction &&
         foreground == other.foreground && frameShape == other.frameShape &&
         frameShadow == other.frameShadow && lineWidth == other.lineWidth &&
         midLineWidth == other.midLineWidth && indent == other.indent && margin == other.margin &&
         wordWrap == other.wordWrap && enabled == other.enabled && contents == other.contents &&
         frame == other.frame && pixels == other.pixels && palette == other.palette &&
         font == other.font && painter == other.painter;
}

bool KeptLabel::plainText() const {
  // A label shows one thing: setting a picture, a pixmap or a movie clears its text, and setting
  // a text clears those. Rich text, text the user may select and a buddy's shortcut take other
  // ways of drawing.
  const QString& shown = text();
  const bool rich =
      textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(shown));
  return !shown.isEmpty() && !rich && !buddy() &&
         !(textInteractionFlags() &
           (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) &&
         style() == QApplication::style();
}

void KeptLabel::draw(QPainter& painter) {
  drawFrame(&painter);
  // The text's rectangle and alignment as the label finds them for plain text.
  const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  const Qt::Alignment align = QStyle::visualAlignment(direction, alignment());
  QRect place = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  int m = indent();
  if (m < 0 && frameWidth()) m = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
  if (m > 0) {
    if (align & Qt::AlignLeft) place.setLeft(place.left() + m);
    if (align & Qt::AlignRight) place.setRight(place.right() - m);
    if (align & Qt::AlignTop) place.setTop(place.top() + m);
    if (align & Qt::AlignBottom) place.setBottom(place.bottom() - m);
  }
  int flags = int(align) | Qt::TextExpandTabs |
              (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
  if (wordWrap()) flags |= Qt::TextWordWrap;
  QStyleOption option;
  option.initFrom(this);
  style()->drawItemText(&painter, place, flags, option.palette, isEnabled(), text(),
                        foregroundRole());
}

bool KeptLabel::putPicture() {
  if (!PaintsOnOwnGround(*this) || !plainText()) return false;
  QPainter painter(this);
  const QImage::Format pixels = DevicePixels(painter);
  if (!PutsPicturesAsDrawn(painter) || pixels == QImage::Format_Invalid) return false;
  QStyleOption option;
  option.initFrom(this);
  Look look{size(),
            text(),
            int(alignment()),
            int(option.state),
            int(layoutDirection()),
            int(foregroundRole()),
            int(frameShape()),
            int(frameShadow()),
            lineWidth(),
            midLineWidth(),
            indent(),
            margin(),
            wordWrap(),
            isEnabled(),
            contentsMargins(),
            frameRect(),
            option.palette,
            font(),
            PainterLook::of(painter),
            int(pixels),
            style()};
  const QImage& picture = fKept.FindOrDraw(std::move(look), [&] {
    ++fDrawn;
    // Drawn at the picture's corner: glyphs and frame lines land on the same pixels wherever
    // the label stands (it draws no gradient or stretched picture), and a picture drawn at the
    // label's place would take as many pixels as lie above and beside it.
    return DrawnOnOwnGround(*this, pixels, QPoint(0, 0), PainterLook::of(painter),
                            [&](QPainter& alone) { draw(alone); });
  });
  if (picture.isNull()) return false;
  painter.drawImage(QPoint(0, 0), picture);
  return true;
}

void KeptLabel::paintEvent(QPaintEvent* e) {
  if (!putPicture()) QLabel::paintEvent(e);
}
