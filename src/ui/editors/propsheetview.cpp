#include "ui/editors/propsheetview.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QWheelEvent>

#include "ui/editors/propsheetdelegate.h"

namespace {

constexpr int kDividerGrip = 3;  // pixels either side of the divider that grab it
constexpr int kMinColumnWidth = 10;

}  // namespace

TPropSheetView::TPropSheetView(QWidget* parent) : QTableView(parent) {
  setItemDelegate(new TPropSheetDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(kSheetRowHeight);
  verticalHeader()->setDefaultSectionSize(kSheetRowHeight);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setMinimumSectionSize(kMinColumnWidth);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // The sheet's own scroll bar stands beside the view.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabKeyNavigation(false);
  setWordWrap(false);
  viewport()->setMouseTracking(true);
}

void TPropSheetView::setRow(int row) {
  fRow = row;
  if (model() && row >= 0 && row < model()->rowCount()) scrollTo(model()->index(row, 1));
  viewport()->update();
}

int TPropSheetView::DividerPos() const { return columnWidth(0); }

void TPropSheetView::setDividerPos(int x) {
  const int widest = qMax(kMinColumnWidth, viewport()->width() - kMinColumnWidth);
  setColumnWidth(0, qBound(kMinColumnWidth, x, widest));
}

bool TPropSheetView::nearDivider(const QPoint& at) const {
  return qAbs(at.x() - DividerPos()) <= kDividerGrip;
}

void TPropSheetView::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::LeftButton && nearDivider(at)) {
    fDragging = true;
    return;
  }
  const QModelIndex index = indexAt(at);
  if (index.isValid() && OnCellPressed) OnCellPressed(index.row(), index.column(), at);
}

void TPropSheetView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (fDragging) {
    setDividerPos(at.x());
    return;
  }
  viewport()->setCursor(nearDivider(at) ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TPropSheetView::mouseReleaseEvent(QMouseEvent* e) {
  if (!fDragging) return;
  fDragging = false;
  setDividerPos(e->position().toPoint().x());
  if (OnDividerMoved) OnDividerMoved();
}

void TPropSheetView::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void TPropSheetView::wheelEvent(QWheelEvent* e) {
  // Turning the wheel downwards over the sheet does nothing.
  if (e->angleDelta().y() < 0) {
    e->accept();
    return;
  }
  QTableView::wheelEvent(e);
}

void TPropSheetView::keyPressEvent(QKeyEvent* e) {
  // Rows are moved by the inspector; the view moves no cursor of its own.
  e->ignore();
}
