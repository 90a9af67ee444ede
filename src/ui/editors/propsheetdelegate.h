#pragma once

// Draws the cells of the object inspector's sheet: the current row's caption framed and
// highlighted, values as text, check-box rows as a box crossed when the value reads "YES".

#include <QStyledItemDelegate>

class TPropSheetDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Pixels between a cell's edges and its text.
  static constexpr int kTextIndent = 2;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The check box of a value cell: 14 pixels wide, 20 from the cell's left edge, 4 inside its
  // top and bottom.
  static QRect CheckBoxRect(const QRect& cell);
};
