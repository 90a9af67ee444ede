#pragma once

#include <QIcon>

class QTreeWidgetItem;

// The status images of the diagnostics lists: 2 Active, 3 Trouble, 4 Fault, 5 Normal (0 and 1
// are the sort marks, drawn by the header itself).
QIcon DiagnosticsStatusImage(int aIndex);

// The role under which a row keeps the index of its image (-1 for none), so that what a row
// shows can be read back.
inline constexpr int kImageIndexRole = Qt::UserRole + 7;

// Shows image `aIndex` in the row's first column; -1 shows none.
void SetRowImage(QTreeWidgetItem* aRow, int aIndex);
int RowImage(const QTreeWidgetItem* aRow);
