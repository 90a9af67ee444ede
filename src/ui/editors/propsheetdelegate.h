#pragma once

// Draws the cells of the object inspector's sheet: the current row's caption framed and
// highlighted, values as text, check-box rows as a box crossed when the value reads "YES".

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <memory>
#include <optional>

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

  // Draws `text` on one line, left-aligned and centred in `area`, cut at its edges: the same
  // pixels as QPainter::drawText with those flags, from a layout of the text made once.
  void DrawCellText(QPainter* painter, const QRect& area, const QString& text) const;

 private:
  // A text laid out in the painter's font.
  struct LaidOut {
    QTextLayout layout;
    qreal height = 0;
    qreal width = 0;
  };
  const LaidOut& laidOut(const QPainter* painter, const QString& text) const;
  // A caption cut to a width in the cell's font, as QFontMetrics::elidedText cuts it.
  QString elidedText(const QStyleOptionViewItem& option, const QString& text, int width) const;

  // The sheet is painted whole whenever its objects change, mostly with the same captions
  // and values: shaping each text again on every paint was most of a paint's work.
  mutable QHash<QString, std::shared_ptr<LaidOut>> fLaidOut;
  mutable QFont fLaidOutFont;
  mutable Qt::LayoutDirection fLaidOutDirection = Qt::LeftToRight;
  mutable int fLaidOutDpi = 0;  // a font compares equal at any resolution
  mutable QHash<std::pair<QString, int>, QString> fElided;
  mutable QFont fElidedFont;
  mutable std::optional<QFontMetrics> fElidedMetrics;
};
