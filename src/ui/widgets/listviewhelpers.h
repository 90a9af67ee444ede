#pragma once

// Helpers of the report-style lists (the diagnostics window's lists, the loop-status history,
// the relation windows): sorting by a click on a column header, where each click on a column
// reverses that column's own direction and a mark in the header shows it; fitting one column
// to the width the others leave; setting a check box without running its handlers.

#include <functional>

class QAbstractButton;
class QTreeWidget;
class QTreeWidgetItem;

// The direction of the current list sort (true: ascending). SortListViewByColumn sets it; a
// window that sorts a list itself sets it before (CustomSortListView), and the two compare
// functions read it.
extern bool SortAscending;

// Told the column and direction of every sort of a list named "lvDevices", so that the
// diagnostics window can sort its device list again the same way after a refresh. The window
// sets it while it is open.
extern std::function<void(int Column, bool Ascending)> OnDevicesListSorted;

// Compares the texts of the two rows in the column: negative, 0 or positive, turned round when
// SortAscending is false. As text: ignoring letter case, in the user's locale's order. As
// numbers (columns 0, 3 and 11 only; as text in any other): integers by value, and a text that
// is no integer after every integer, among its kind as text.
using TListItemCompare = int (*)(QTreeWidgetItem* Item1, QTreeWidgetItem* Item2, int ColumnIndex);
int CompareListItemsAsText(QTreeWidgetItem* Item1, QTreeWidgetItem* Item2, int ColumnIndex);
int CompareListItemsNumeric(QTreeWidgetItem* Item1, QTreeWidgetItem* Item2, int ColumnIndex);

// Orders the rows of the list by the compare function on the column; rows that compare equal
// keep their order, and the selected and current rows stay so.
void CustomSortListView(QTreeWidget* ListView, TListItemCompare Compare, int ColumnIndex);

// The click on a column's header: reverses the column's own direction (its first click sorts
// ascending), sorts by it (as numbers when the column's caption is "Device" or "% Dirty", else
// as text), marks the column alone, and tells OnDevicesListSorted for the list "lvDevices".
// Returns the new direction.
bool SortListViewByColumn(int Column, QTreeWidget* ListView);
// Makes the header's clicks sort the list by SortListViewByColumn.
void SortOnColumnClick(QTreeWidget* ListView);

// Shows the sort mark of the column: image 0 ascending, 1 descending; without ShowMark the
// column shows none.
void SetColumnSortMark(QTreeWidget* ListView, int ColumnIndex, int ImageIndex, bool ShowMark);
void ClearSortMarks(QTreeWidget* ListView);

// Gives the column the width the other columns leave of the list's client width, or MinWidth
// when that is less (the list then scrolls).
void FitListViewColumn(int ColumnIndex, int MinWidth, QTreeWidget* ListView);

// Checks or unchecks the box without running what is connected to its signals.
void SetCheckedSilently(QAbstractButton* CheckBox, bool Checked);
