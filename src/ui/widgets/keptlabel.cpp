#include "ui/widgets/keptlabel.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <utility>

#include "ui/widgets/keptsizes.h"

KeptLabel::KeptLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

struct KeptLabel::SizeLook {
  QString text;
  QFont font;
  int format, alignment, indent, margin, frameWidth, direction, dpiX, dpiY;
  bool wordWrap;
  QMargins contents;
  QSize least, most;
  QSizePolicy policy;
  QPointer<QStyle> style;  // null once the style is gone: then the answers match no label
  bool operator==(const SizeLook& other) const {
    return style && style == other.style && text == other.text && format == other.format &&
           alignment == other.alignment && indent == other.indent && margin == other.margin &&
           frameWidth == other.frameWidth && direction == other.direction &&
           dpiX == other.dpiX && dpiY == other.dpiY && wordWrap == other.wordWrap &&
           contents == other.contents && least == other.least && most == other.most &&
           policy == other.policy && font == other.font;
  }
};

std::optional<KeptLabel::SizeHints> KeptLabel::keptHints() const {
  // Measured after the polish, as QLabel measures: polishing may set the font or the margins.
  ensurePolished();
  // An application's style sheet may style a label by its name or its place; then QLabel answers.
  if (!plainText() || !qApp->styleSheet().isEmpty()) return std::nullopt;
  SizeLook look{text(),          font(),           int(textFormat()),  int(alignment()),
                indent(),        margin(),         frameWidth(),       int(layoutDirection()),
                logicalDpiX(),   logicalDpiY(),    wordWrap(),         contentsMargins(),
                minimumSize(),   maximumSize(),    sizePolicy(),       style()};
  return KeptSizes<SizeLook, SizeHints>::find(std::move(look), [this] {
    return SizeHints{QLabel::sizeHint(), QLabel::minimumSizeHint()};
  });
}

QSize KeptLabel::sizeHint() const {
  const std::optional<SizeHints> hints = keptHints();
  return hints ? hints->size : QLabel::sizeHint();
}

QSize KeptLabel::minimumSizeHint() const {
  const std::optional<SizeHints> hints = keptHints();
  return hints ? hints->least : QLabel::minimumSizeHint();
}

KeptLabel::~KeptLabel() = default;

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

KeptLabel::Pictures& KeptLabel::pictures() {
  switch (fStore) {
    case Store::Captions:
      // A window's captions and legends in a few looks.
      return ProgramPictures<StyledLook<Look>>(32, Pictures::Forget::Oldest);
    case Store::Data: {
      // The counts of a few windows; made once and never destroyed, as ProgramPictures (which
      // keeps one store per kind of look: the captions').
      static auto* data = new Pictures(48, Pictures::Forget::Oldest);
      return *data;
    }
    case Store::Own:
      break;
  }
  return fKept;
}

bool KeptLabel::putPicture() {
  if (!PaintsOnOwnGround(*this) || !plainText()) return false;
  QPainter painter(this);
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
            font()};
  // Drawn at the picture's corner: glyphs and frame lines land on the same pixels wherever the
  // label stands (it draws no gradient or stretched picture), and a picture drawn at the
  // label's place would take as many pixels as lie above and beside it.
  return PutOnOwnGround(*this, painter, pictures(), fDrawn, std::move(look), false,
                        [&](QPainter& alone) { draw(alone); });
}

bool KeptLabel::event(QEvent* e) {
  const bool changes = KeptGround::Changes(*e);
  const bool handled = QLabel::event(e);
  if (changes) fGround.Changed(*this);
  return handled;
}

void KeptLabel::paintEvent(QPaintEvent* e) {
  const bool groundLeft = fGround.Paint(*this);
  if (putPicture()) return;
  if (groundLeft) KeptGround::Fill(*this, e->region());
  QLabel::paintEvent(e);
}
