#pragma once

#include <QString>
#include <vector>

class QObject;
class QTreeWidget;
class QWidget;

// A column of a report-style list: caption (put through the translation later, as the window
// shows) and width.
struct TReportColumn {
  const char* caption;
  int width;
};

// A read-only report-style list of the diagnostics windows: one row per item, whole rows
// selected, the columns at their widths, the first column's width fixed when asked.
QTreeWidget* MakeReportList(QWidget* aParent, const QString& aName,
                            const std::vector<TReportColumn>& aColumns, bool aFixedFirst);

// Makes the column take the width the other columns leave, at least `aSmallest`, whenever the
// list's client area changes size.
void FitColumnOnResize(QTreeWidget* aList, int aColumn, int aSmallest);
