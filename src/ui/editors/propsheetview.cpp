#include "ui/editors/propsheetview.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

#include "ui/editors/propsheetdelegate.h"
#include "ui/widgets/propframecoder.h"
#include "ui/widgets/propframeip.h"

namespace {

constexpr int kDividerGrip = 3;  // pixels either side of the divider that grab it
constexpr int kMinColumnWidth = 10;
// What the values keep when the captions are fitted: an address's four fields and dots.
constexpr int kValueRoom = 4 * kFrameFieldWidth + 3 * 8 + 6;
// Caption widths kept at most: beyond, they are measured afresh.
constexpr qsizetype kMaxMeasured = 4096;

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
  // A column's new width is laid out at once. The table's own handling waits for a timer,
  // which fires after the pass that already painted the sheet with that width: each object
  // bound (its captions fitted) painted the sheet a second time in the next event pass.
  // (The table connects the two by name or by member, depending on the Qt release.)
  [[maybe_unused]] const bool taken =
      disconnect(horizontalHeader(), SIGNAL(sectionResized(int, int, int)), this,
                 SLOT(columnResized(int, int, int))) ||
      disconnect(horizontalHeader(), &QHeaderView::sectionResized, this,
                 &TPropSheetView::columnResized);
  Q_ASSERT(taken);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    updateGeometries();
    viewport()->update();
  });
  updateLeastWidth();
}

void TPropSheetView::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  disconnect(fResetLayout);
  if (!model) return;
  // The rows of a reset model are laid out at once, the columns' widths with them. The
  // table's own layout after a reset, and the header's, wait for timers that fire after the
  // pass that painted the new rows, which then painted them again.
  fResetLayout = connect(model, &QAbstractItemModel::modelReset, this, [this] {
    horizontalHeader()->resizeSections(QHeaderView::Interactive);
    doItemsLayout();
  });
  updateLeastWidth();
}

void TPropSheetView::setRow(int row) {
  fRow = row;
  // Scrolled by rows only: the captions keep their left edge in sight.
  if (model() && row >= 0 && row < model()->rowCount()) scrollTo(model()->index(row, 0));
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
  viewport()->update();
}

int TPropSheetView::DividerPos() const { return columnWidth(0); }

void TPropSheetView::setDividerPos(int x) {
  const int widest = qMax(kMinColumnWidth, viewport()->width() - kMinColumnWidth);
  setColumnWidth(0, qBound(kMinColumnWidth, x, widest));
}

void TPropSheetView::FitCaptions(int least) {
  fLeast = least;
  updateLeastWidth();
  if (fUserDivider) {
    setDividerPos(DividerPos());
    return;
  }
  // A caption cut short is unreadable, and two cut alike ("Message Line 1", "Message Line 2")
  // read as one; but the values keep room for their widest editor (an address's four
  // fields), and a caption that then still does not fit is cut visibly, its tip whole.
  const int mostForCaptions = qMax(kMinColumnWidth, viewport()->width() - valueRoom());
  setDividerPos(qMin(qMax(least, captionsWidth()), mostForCaptions));
}

void TPropSheetView::updateLeastWidth() {
  // The captions' own width, not the divider's starting place: a window keeps no more room
  // than its sheet's captions need. It changes with the rows and the font only, and only then
  // are the windows around laid out again.
  const int leastWidth = captionsWidth() + valueRoom() + 2 * frameWidth();
  if (leastWidth == fLeastWidth) return;
  fLeastWidth = leastWidth;
  updateGeometry();
  if (!isVisible()) return;
  // Each container around lays itself out on an event that the one inside it posts: taken
  // here, from the sheet outwards, the window has its new width before the sheet paints
  // with the new captions, rather than one paint later.
  for (QWidget* around = parentWidget(); around; around = around->parentWidget()) {
    QCoreApplication::sendPostedEvents(around, QEvent::LayoutRequest);
    if (around->isWindow()) break;
  }
}

QSize TPropSheetView::minimumSizeHint() const {
  return {fLeastWidth, QTableView::minimumSizeHint().height()};
}

int TPropSheetView::valueRoom() const {
  return qMax(kValueRoom, TPropFrameIP::FramedWidth(fontMetrics()) + 6);
}

int TPropSheetView::captionsWidth() const {
  if (!model() || model()->rowCount() == 0) return 0;
  // Each binding measures every caption of its object, mostly the same captions as the
  // binding before: their widths are kept for the font they were measured in.
  if (font() != fMeasuredFont || font().resolveMask() != fMeasuredFont.resolveMask() ||
      fCaptionWidths.size() >= kMaxMeasured) {
    fCaptionWidths.clear();
    fMeasuredFont = font();
  }
  const QFontMetrics metrics(fMeasuredFont);
  int widest = 0;
  for (int row = 0; row < model()->rowCount(); ++row) {
    const QString caption = model()->index(row, 0).data().toString();
    auto kept = fCaptionWidths.constFind(caption);
    if (kept == fCaptionWidths.cend())
      kept = fCaptionWidths.insert(caption, metrics.horizontalAdvance(caption));
    widest = qMax(widest, *kept);
  }
  return widest + 2 * TPropSheetDelegate::kTextIndent + 4;
}

void TPropSheetView::paintEvent(QPaintEvent* e) {
  const QScopedValueRollback<bool> painting(fPainting, true);
  QTableView::paintEvent(e);
}

void TPropSheetView::changeEvent(QEvent* e) {
  QTableView::changeEvent(e);
  if (e->type() != QEvent::FontChange) return;
  updateLeastWidth();
  if (fLeast > 0) FitCaptions(fLeast);
}

void TPropSheetView::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  if (fLeast > 0) FitCaptions(fLeast);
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
  fUserDivider = true;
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
