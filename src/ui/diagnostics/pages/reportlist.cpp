/*
 * Creates the plain tree widgets that serve as tables in the diagnostics windows, and optionally
 * attaches a filter that refits one column when the viewport is resized.
 */
#include "ui/diagnostics/pages/reportlist.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>

#include "ui/widgets/listviewhelpers.h"

namespace {

// Fits a column when the list's viewport, which has its new size by the time it is told, is
// resized.
class TColumnFitter : public QObject {
 public:
  // The list is the parent, so the fitter lives exactly as long as the list it points to.
  TColumnFitter(QTreeWidget* aList, int aColumn, int aSmallest)
      : QObject(aList), fList(aList), fColumn(aColumn), fSmallest(aSmallest) {
    aList->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The resize is only observed: the base filter returns false, and the viewport still handles
    // the event itself.
    if (event->type() == QEvent::Resize) FitListViewColumn(fColumn, fSmallest, fList);
    return QObject::eventFilter(watched, event);
  }

 private:
  QTreeWidget* fList;
  int fColumn;
  int fSmallest;
};

}  // namespace

QTreeWidget* MakeReportList(QWidget* aParent, const QString& aName,
                            const std::vector<TReportColumn>& aColumns, bool aFixedFirst) {
  auto* list = new QTreeWidget(aParent);
  list->setObjectName(aName);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  QStringList captions;
  for (const TReportColumn& c : aColumns) captions << QString::fromLatin1(c.caption);
  list->setHeaderLabels(captions);
  // A stretched last section would ignore the width set for it below.
  list->header()->setStretchLastSection(false);
  // setHeaderLabels has set the column count from the captions, so the index fits aColumns too.
  for (int i = 0; i < list->columnCount(); ++i) list->setColumnWidth(i, aColumns[i].width);
  if (aFixedFirst) list->header()->setSectionResizeMode(0, QHeaderView::Fixed);
  return list;
}

void FitColumnOnResize(QTreeWidget* aList, int aColumn, int aSmallest) {
  // Nothing keeps the pointer, because the list owns the fitter.
  new TColumnFitter(aList, aColumn, aSmallest);
}
