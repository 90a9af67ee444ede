#pragma once

// The object inspector's sheet: captions on the left, values on the right, rows 20 pixels
// high, a divider between the columns that the user drags. The current row is the sheet's
// own (the view selects nothing itself); presses, the divider and the wheel are handed to the
// inspector.

#include <QFont>
#include <QHash>
#include <QString>
#include <QTableView>
#include <functional>

constexpr int kSheetRowHeight = 20;

class TPropSheetView : public QTableView {
 public:
  explicit TPropSheetView(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;

  int Row() const { return fRow; }
  // Makes `row` current and brings it into view; nothing else happens.
  void setRow(int row);
  // The left edge of the value column, in the viewport.
  int DividerPos() const;
  // Puts the divider at `x` (the caption column's width), within the viewport.
  void setDividerPos(int x);
  // Puts the divider where every caption shown reads whole (at least `least` pixels), leaving
  // the values room for their widest editor; once the user has dragged the divider it stays
  // there.
  void FitCaptions(int least);

  // The least width is what the captions shown need, in the sheet's font, beside the values'
  // room: a window never makes the sheet so narrow that a caption is cut.
  QSize minimumSizeHint() const override;

  // True while the sheet paints its rows (and so reads the values shown).
  bool Painting() const { return fPainting; }

  // A mouse press on a cell: its row and column, and the point in the viewport.
  std::function<void(int row, int column, QPoint at)> OnCellPressed;
  // The user moved the divider.
  std::function<void()> OnDividerMoved;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  bool nearDivider(const QPoint& at) const;
  int captionsWidth() const;
  // What the values keep beside the captions: an address's four fields and dots.
  int valueRoom() const;
  // Takes the least width again from the captions and the font; the windows around are laid
  // out again when it changed.
  void updateLeastWidth();

  int fLeastWidth = 0;  // the width minimumSizeHint gives

  int fRow = 0;
  bool fDragging = false;
  int fLeast = 0;  // 0: the captions are not fitted
  bool fUserDivider = false;
  bool fPainting = false;
  QMetaObject::Connection fResetLayout;
  mutable QFont fMeasuredFont;
  mutable QHash<QString, int> fCaptionWidths;
};
