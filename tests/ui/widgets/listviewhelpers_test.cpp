// The list helpers driven as a user drives them: clicks on the column headers of a shown
// list, the fitted column, and a check box set without its handlers.
#include "ui/widgets/listviewhelpers.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

namespace {

// A shown list of four columns whose rows hold the texts given per row.
class SortedList : public ::testing::Test {
 protected:
  void fill(const QStringList& captions, const std::vector<QStringList>& rows) {
    list.setColumnCount(int(captions.size()));
    list.setHeaderLabels(captions);
    for (const QStringList& texts : rows) new QTreeWidgetItem(&list, texts);
    SortOnColumnClick(&list);
    list.resize(600, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  }
  void click(int column) {
    QHeaderView* header = list.header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }
  QStringList column(int c) const {
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(c);
    return texts;
  }
  // The column that shows a mark and its direction, or -1 when none does.
  std::pair<int, Qt::SortOrder> mark() const {
    const QHeaderView* header = list.header();
    return {header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1,
            header->sortIndicatorOrder()};
  }

  QTreeWidget list;
};

TEST_F(SortedList, EachClickOnAColumnReversesItsOwnDirection) {
  fill({"Device", "Name", "State", "Loop"},
       {{"10", "beta", "x", "2"}, {"9", "Alpha", "y", "1"}, {"100", "gamma", "z", "3"}});
  const struct {
    int column;
    bool ascending;
    QStringList first;  // column 0 afterwards
  } steps[] = {
      {0, true, {"9", "10", "100"}},
      {0, false, {"100", "10", "9"}},
      {0, true, {"9", "10", "100"}},
      {1, true, {"9", "10", "100"}},  // a first click on another column: ascending
      {1, false, {"100", "10", "9"}},
      {3, true, {"9", "10", "100"}},
  };
  for (const auto& step : steps) {
    click(step.column);
    EXPECT_EQ(SortAscending, step.ascending) << step.column;
    EXPECT_EQ(column(0), step.first) << step.column;
    EXPECT_EQ(mark(), std::make_pair(step.column, step.ascending ? Qt::AscendingOrder
                                                                 : Qt::DescendingOrder));
  }
  EXPECT_EQ(column(1), (QStringList{"Alpha", "beta", "gamma"}));
}

// Column 0 of a "Device" column holds numbers; the same texts under another caption sort as
// text. A text that is no number goes after the numbers, and nothing throws.
TEST_F(SortedList, NumbersSortByValueOnlyInNumericColumns) {
  fill({"Device", "Address"},
       {{"10", "10"}, {"N/A", "N/A"}, {"9", "9"}, {"-3", "-3"}, {"abc", "abc"}, {" 7", " 7"}});
  click(0);
  EXPECT_EQ(column(0), (QStringList{"-3", " 7", "9", "10", "abc", "N/A"}));
  click(0);
  EXPECT_EQ(column(0), (QStringList{"N/A", "abc", "10", "9", " 7", "-3"}));
  click(1);
  EXPECT_EQ(column(1).mid(0, 4), (QStringList{" 7", "-3", "10", "9"}));

  // Only columns 0, 3 and 11 are compared as numbers, whatever the compare function.
  SortAscending = true;
  CustomSortListView(&list, CompareListItemsNumeric, 1);
  EXPECT_EQ(column(1).indexOf("10"), column(1).indexOf("9") - 1);
}

TEST_F(SortedList, SortingKeepsTheSelectedRows) {
  fill({"Name"}, {{"c"}, {"a"}, {"b"}});
  list.setSelectionMode(QAbstractItemView::ExtendedSelection);
  QTreeWidgetItem* c = list.topLevelItem(0);
  QTreeWidgetItem* b = list.topLevelItem(2);
  list.setCurrentItem(b);
  c->setSelected(true);
  click(0);
  EXPECT_EQ(column(0), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(list.currentItem(), b);
  EXPECT_TRUE(c->isSelected());
  EXPECT_TRUE(b->isSelected());
  EXPECT_FALSE(list.topLevelItem(0)->isSelected());
}

TEST_F(SortedList, TheDevicesListTellsTheDiagnosticsWindowHowItWasSorted) {
  std::vector<std::pair<int, bool>> told;
  OnDevicesListSorted = [&](int column, bool ascending) { told.emplace_back(column, ascending); };
  fill({"Device", "Name"}, {{"1", "a"}, {"2", "b"}});
  click(1);
  list.setObjectName("lvDevices");
  click(1);
  click(0);
  OnDevicesListSorted = nullptr;
  EXPECT_EQ(told, (std::vector<std::pair<int, bool>>{{1, false}, {0, true}}));
}

TEST_F(SortedList, MarksAreSetAndClearedPerColumn) {
  fill({"A", "B", "C"}, {{"1", "2", "3"}});
  SetColumnSortMark(&list, 2, 1, true);
  EXPECT_EQ(mark(), std::make_pair(2, Qt::DescendingOrder));
  SetColumnSortMark(&list, 1, -1, false);  // another column's mark stays
  EXPECT_EQ(mark().first, 2);
  SetColumnSortMark(&list, 2, -1, false);
  EXPECT_EQ(mark().first, -1);
  SetColumnSortMark(&list, 0, 0, true);
  ClearSortMarks(&list);
  EXPECT_EQ(mark().first, -1);
}

TEST_F(SortedList, AFittedColumnTakesTheWidthTheOthersLeave) {
  fill({"Status", "Loop", "Description", "Time"}, {{"Fault", "Loop1", "Open", "noon"}});
  list.header()->setStretchLastSection(false);
  for (int c : {0, 1, 3}) list.setColumnWidth(c, 80);
  const int client = list.viewport()->width();
  ASSERT_GT(client, 340);
  FitListViewColumn(2, 100, &list);
  EXPECT_EQ(list.columnWidth(2), client - 240);
  // The others fill the list already: the minimum, and the list scrolls.
  list.setColumnWidth(0, client);
  FitListViewColumn(2, 100, &list);
  EXPECT_EQ(list.columnWidth(2), 100);
}

TEST(SetCheckedSilently, ChangesTheBoxWithoutRunningItsHandlers) {
  QCheckBox box;
  int handled = 0;
  QObject::connect(&box, &QCheckBox::toggled, [&] { ++handled; });
  QObject::connect(&box, &QCheckBox::clicked, [&] { ++handled; });
  QObject::connect(&box, &QCheckBox::stateChanged, [&] { ++handled; });
  SetCheckedSilently(&box, true);
  EXPECT_TRUE(box.isChecked());
  SetCheckedSilently(&box, false);
  EXPECT_FALSE(box.isChecked());
  EXPECT_EQ(handled, 0);
  box.setChecked(true);
  EXPECT_GT(handled, 0);  // the handlers are still there
}

}  // namespace
