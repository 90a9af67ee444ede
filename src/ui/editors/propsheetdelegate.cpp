/*
 * Paints the sheet's cells one at a time: paint fills the ground, then draws a caption, a value or
 * a check box. Both kinds of text end in DrawCellText, which takes a finished layout from laidOut;
 * a caption is first shortened by elidedText. Those two helpers fill hashes from within const
 * calls, and each empties its own hash when the font changes or 4096 entries are reached. A layout
 * reference must therefore be used before laidOut is called again.
 */
#include "ui/editors/propsheetdelegate.h"

#include <qdrawutil.h>

#include <QPainter>

#include "model/properties/propmeta.h"
#include "ui/editors/propsheetmodel.h"
#include "ui/editors/propsheetview.h"

namespace {

void drawCheckBox(QPainter* painter, const QRect& box, bool checked, const QPalette& palette) {
  // A grid on a white ground gets a flat box; any other ground a sunken one.
  const bool sunken = palette.color(QPalette::Base) != QColor(Qt::white);
  painter->save();
  if (sunken) {
    qDrawShadePanel(painter, box, palette, true, 2, nullptr);
  } else {
    painter->setPen(Qt::black);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box.adjusted(0, 0, -1, -1));
  }
  if (checked) {
    QPen cross(Qt::black, sunken ? 3 : 1);
    cross.setCapStyle(Qt::FlatCap);
    painter->setPen(cross);
    // The cross keeps clear of the frame: in a box 14 by 12 pixels at 0, 0 its lines run from x 3
    // to 9 and from y 3 to 7.
    const QRect inner = box.adjusted(3, 3, -4, -4);
    painter->drawLine(inner.topLeft(), inner.bottomRight());
    painter->drawLine(inner.bottomLeft(), inner.topRight());
  }
  painter->restore();
}

// Texts a single line cannot show as QPainter::drawText does (line breaks, tabs, other control
// characters) are drawn by it.
bool plainLine(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      return false;
  return true;
}

// Texts kept at most: beyond, the layouts start afresh.
constexpr qsizetype kMaxLaidOut = 4096;

}  // namespace

const TPropSheetDelegate::LaidOut& TPropSheetDelegate::laidOut(const QPainter* painter,
                                                               const QString& text) const {
  const int dpi = painter->device() ? painter->device()->logicalDpiY() : 0;
  // Fonts can compare equal though different attributes were set in them, so the resolve masks are
  // compared too. The size is tested before the lookup: with 4096 texts kept, even a known text
  // empties the hash.
  if (painter->font() != fLaidOutFont ||
      painter->font().resolveMask() != fLaidOutFont.resolveMask() ||
      painter->layoutDirection() != fLaidOutDirection || dpi != fLaidOutDpi ||
      fLaidOut.size() >= kMaxLaidOut) {
    fLaidOut.clear();
    fLaidOutFont = painter->font();
    fLaidOutDirection = painter->layoutDirection();
    fLaidOutDpi = dpi;
  }
  // A new text enters the hash as an empty pointer, which is filled through this reference.
  std::shared_ptr<LaidOut>& kept = fLaidOut[text];
  if (!kept) {
    kept = std::make_shared<LaidOut>();
    // As QPainter::drawText lays out one unwrapped line: trailing spaces count, no line width.
    QTextOption option;
    option.setTextDirection(fLaidOutDirection);
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    QTextLayout& layout = kept->layout;
    layout.setText(text);
    layout.setFont(fLaidOutFont);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
      // Far wider than a caption or value, so the line does not break; the real width is taken
      // from naturalTextWidth.
      line.setLineWidth(0x01000000);
      line.setPosition(QPointF(0, 0));
      kept->height = line.ascent() + line.descent();
      kept->width = line.naturalTextWidth();
    }
    layout.endLayout();
  }
  return *kept;
}

QString TPropSheetDelegate::elidedText(const QStyleOptionViewItem& option, const QString& text,
                                       int width) const {
  if (option.font != fElidedFont || option.font.resolveMask() != fElidedFont.resolveMask() ||
      !fElidedMetrics || *fElidedMetrics != option.fontMetrics || fElided.size() >= kMaxLaidOut) {
    fElided.clear();
    fElidedFont = option.font;
    fElidedMetrics = option.fontMetrics;
  }
  // The width is part of the key: one caption at 100 and at 101 pixels makes two entries, so
  // dragging the divider adds to the hash.
  const std::pair<QString, int> key(text, width);
  const auto kept = fElided.constFind(key);
  if (kept != fElided.cend()) return *kept;
  return *fElided.insert(key, option.fontMetrics.elidedText(text, Qt::ElideRight, width));
}

void TPropSheetDelegate::DrawCellText(QPainter* painter, const QRect& area,
                                      const QString& text) const {
  if (text.isEmpty() || painter->pen().style() == Qt::NoPen) return;
  if (!plainLine(text)) {
    painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft, text);
    return;
  }
  const LaidOut& kept = laidOut(painter, text);
  if (kept.layout.lineCount() == 0) return;
  const QRectF cell(area);
  // Centred by height: a text 15 high in a cell at y 40, 20 high, starts at 42.5. A taller one
  // starts above the cell and gets clipped.
  const qreal top = cell.y() + (cell.height() - kept.height) / 2;
  // Cut at the cell's edges, as drawText does for a text that leaves them.
  const bool cut = !cell.contains(QRectF(cell.x(), top, kept.width, kept.height));
  if (cut) {
    painter->save();
    // Intersecting keeps the clip already set by the caller.
    painter->setClipRect(cell, Qt::IntersectClip);
  }
  kept.layout.lineAt(0).draw(painter, QPointF(cell.x(), top));
  if (cut) painter->restore();
}

// A cell at 100, 40 and 20 pixels high gives a box at 120, 44, 14 wide and 12 high.
QRect TPropSheetDelegate::CheckBoxRect(const QRect& cell) {
  return QRect(cell.left() + 20, cell.top() + 4, 14, cell.height() - 8);
}

void TPropSheetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const auto* sheet = dynamic_cast<const TPropSheetView*>(option.widget);
  // The current row comes from the view's own Row, as the view selects nothing; in another kind of
  // widget no row is current.
  const bool current = sheet && sheet->Row() == index.row();
  const QRect cell = option.rect;
  const QString text = index.data(Qt::DisplayRole).toString();
  const QRect textArea = cell.adjusted(kTextIndent, 0, -kTextIndent, 0);
  painter->save();
  if (index.column() == TPropSheetModel::NameColumn) {
    if (current) {
      painter->fillRect(cell, option.palette.color(QPalette::Highlight));
      painter->setPen(option.palette.color(QPalette::Highlight).darker(150));
      painter->drawRect(cell.adjusted(0, 0, -1, -1));
      painter->setPen(Qt::white);
    } else {
      painter->fillRect(cell, option.palette.color(QPalette::Base));
      painter->setPen(Qt::black);
    }
    // A caption the column cannot hold is cut visibly ("..."); its tip shows it whole.
    DrawCellText(painter, textArea, elidedText(option, text, textArea.width()));
  } else {
    painter->fillRect(cell, option.palette.color(QPalette::Base));
    // Check-box rows have an empty display text, so the kind has to be asked for to draw the box.
    const auto kind = static_cast<TBaseType>(index.data(TPropSheetModel::KindRole).toInt());
    if (kind == TBaseType::btCheckBox) {
      drawCheckBox(painter, CheckBoxRect(cell), index.data(TPropSheetModel::CheckedRole).toBool(),
                   option.palette);
    } else {
      painter->setPen(Qt::black);
      DrawCellText(painter, textArea, text);
    }
  }
  painter->restore();
}

QSize TPropSheetDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kSheetRowHeight);
}
