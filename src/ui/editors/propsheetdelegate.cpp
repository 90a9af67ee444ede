#include "ui/editors/propsheetdelegate.h"

#include <QPainter>
#include <qdrawutil.h>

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
    const QRect inner = box.adjusted(3, 3, -4, -4);
    painter->drawLine(inner.topLeft(), inner.bottomRight());
    painter->drawLine(inner.bottomLeft(), inner.topRight());
  }
  painter->restore();
}

}  // namespace

QRect TPropSheetDelegate::CheckBoxRect(const QRect& cell) {
  return QRect(cell.left() + 20, cell.top() + 4, 14, cell.height() - 8);
}

void TPropSheetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const auto* sheet = dynamic_cast<const TPropSheetView*>(option.widget);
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
    painter->drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, textArea.width()));
  } else {
    painter->fillRect(cell, option.palette.color(QPalette::Base));
    const auto kind = static_cast<TBaseType>(index.data(TPropSheetModel::KindRole).toInt());
    if (kind == TBaseType::btCheckBox) {
      drawCheckBox(painter, CheckBoxRect(cell), index.data(TPropSheetModel::CheckedRole).toBool(),
                   option.palette);
    } else {
      painter->setPen(Qt::black);
      painter->drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, text);
    }
  }
  painter->restore();
}

QSize TPropSheetDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kSheetRowHeight);
}
