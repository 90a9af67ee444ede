/*
 * Sorts the rows of tree lists by a clicked column, fits a column's width and sets check boxes
 * quietly. A header click reaches SortListViewByColumn, which flips the column's stored toggle,
 * writes the shared SortAscending, has CustomSortListView reorder the rows through a compare
 * function, and then moves the header mark. The compare functions take their direction from
 * SortAscending, so it must be set before a sort starts.
 */
#include "ui/widgets/listviewhelpers.h"

#include <QAbstractButton>
#include <QCollator>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>

#include "foundation/translation/resstrings.h"

bool SortAscending = true;
std::function<void(int Column, bool Ascending)> OnDevicesListSorted;

namespace {

// Each column's sort toggle (0 or 1) is kept in its header item.
constexpr int kSortToggleRole = Qt::UserRole + 1;

// One collator for as long as the user's locale stays the same: making one is costly, and a
// sort compares many times.
int compareTextNoCase(const QString& a, const QString& b) {
  static QCollator collator;
  static QString localeName;
  const QLocale locale;
  // The name starts empty, so the first call builds the collator. A new collator replaces the old
  // one's settings, so case insensitivity is set again each time.
  if (localeName != locale.name() || localeName.isEmpty()) {
    collator = QCollator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    localeName = locale.name();
  }
  return collator.compare(a, b);
}

// Reduces a comparison to its sign and flips it for a descending sort. Zero stays zero, so equal
// rows keep their order in both directions.
int directed(int raw) {
  if (raw < 0) return SortAscending ? -1 : 1;
  if (raw > 0) return SortAscending ? 1 : -1;
  return 0;
}

}  // namespace

int CompareListItemsAsText(QTreeWidgetItem* Item1, QTreeWidgetItem* Item2, int ColumnIndex) {
  return directed(compareTextNoCase(Item1->text(ColumnIndex), Item2->text(ColumnIndex)));
}

int CompareListItemsNumeric(QTreeWidgetItem* Item1, QTreeWidgetItem* Item2, int ColumnIndex) {
  if (ColumnIndex != 0 && ColumnIndex != 3 && ColumnIndex != 11)
    return CompareListItemsAsText(Item1, Item2, ColumnIndex);
  const QString text1 = Item1->text(ColumnIndex);
  const QString text2 = Item2->text(ColumnIndex);
  bool isNumber1 = false;
  bool isNumber2 = false;
  const qlonglong number1 = text1.trimmed().toLongLong(&isNumber1);
  const qlonglong number2 = text2.trimmed().toLongLong(&isNumber2);
  // By value 9 comes before 10, where text order could put "10" first. Comparing instead of
  // subtracting avoids overflow.
  if (isNumber1 && isNumber2) return directed(number1 < number2 ? -1 : number1 > number2 ? 1 : 0);
  // An integer ranks before other text; descending turns this round too, so the texts then lead.
  if (isNumber1 != isNumber2) return directed(isNumber1 ? -1 : 1);
  return directed(compareTextNoCase(text1, text2));
}

void CustomSortListView(QTreeWidget* ListView, TListItemCompare Compare, int ColumnIndex) {
  const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
  QTreeWidgetItem* current = ListView->currentItem();
  // Taking the rows out detaches them without deleting them, but the view loses its selection and
  // current row, hence the copies made above.
  QList<QTreeWidgetItem*> rows = ListView->invisibleRootItem()->takeChildren();
  std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return Compare(a, b, ColumnIndex) < 0;
  });
  ListView->invisibleRootItem()->addChildren(rows);
  // NoUpdate moves the current row without touching the selection, which the next line restores.
  if (current) ListView->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  for (QTreeWidgetItem* row : selected) row->setSelected(true);
}

bool SortListViewByColumn(int Column, QTreeWidget* ListView) {
  QTreeWidgetItem* header = ListView->headerItem();
  // A column never clicked has no stored value, which reads as 0: the first click gives 1
  // (ascending), the second 0 (descending).
  const int toggle = 1 - header->data(Column, kSortToggleRole).toInt();
  header->setData(Column, kSortToggleRole, toggle);
  SortAscending = toggle == 1;

  const QString caption = header->text(Column);
  const bool numeric = caption == TranslateString(QStringLiteral("Device")) ||
                       caption == TranslateString(QStringLiteral("% Dirty"));
  CustomSortListView(ListView, numeric ? CompareListItemsNumeric : CompareListItemsAsText, Column);

  ClearSortMarks(ListView);
  SetColumnSortMark(ListView, Column, SortAscending ? 0 : 1, true);
  if (ListView->objectName() == QLatin1String("lvDevices") && OnDevicesListSorted)
    OnDevicesListSorted(Column, SortAscending);
  return SortAscending;
}

void SortOnColumnClick(QTreeWidget* ListView) {
  // With Qt's own sorting on, a click would also sort the rows its way. Call this once per list: a
  // second connection would flip the direction twice per click.
  ListView->setSortingEnabled(false);
  ListView->header()->setSectionsClickable(true);
  QObject::connect(ListView->header(), &QHeaderView::sectionClicked, ListView,
                   [ListView](int column) { SortListViewByColumn(column, ListView); });
}

void SetColumnSortMark(QTreeWidget* ListView, int ColumnIndex, int ImageIndex, bool ShowMark) {
  QHeaderView* header = ListView->header();
  if (ShowMark && (ImageIndex == 0 || ImageIndex == 1)) {
    header->setSortIndicator(ColumnIndex, ImageIndex == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    header->setSortIndicatorShown(true);
  } else if (header->sortIndicatorSection() == ColumnIndex) {
    header->setSortIndicatorShown(false);
  }
}

void ClearSortMarks(QTreeWidget* ListView) { ListView->header()->setSortIndicatorShown(false); }

void FitListViewColumn(int ColumnIndex, int MinWidth, QTreeWidget* ListView) {
  int others = 0;
  for (int i = 0; i < ListView->columnCount(); ++i)
    if (i != ColumnIndex) others += ListView->columnWidth(i);
  const int client = ListView->viewport()->width();
  // With a client width of 500 and MinWidth 100, others of 300 give 200, while others of 450 give
  // 100.
  ListView->setColumnWidth(ColumnIndex, MinWidth + others < client ? client - others : MinWidth);
}

void SetCheckedSilently(QAbstractButton* CheckBox, bool Checked) {
  const QSignalBlocker blocker(CheckBox);
  CheckBox->setChecked(Checked);
}
