#pragma once

#include <QIcon>

class QTreeWidgetItem;

// The status images of the diagnostics lists (0 and 1 are the sort marks, drawn by the header
// itself), each in the colour of its meaning: red Active, yellow Trouble, orange Fault, green
// Normal, grey Disabled, white Unknown.
inline constexpr int kImageActive = 2;
inline constexpr int kImageTrouble = 3;
inline constexpr int kImageFault = 4;
inline constexpr int kImageNormal = 5;
inline constexpr int kImageDisabled = 6;
inline constexpr int kImageUnknown = 7;
QIcon DiagnosticsStatusImage(int aIndex);

// The role under which a row keeps the index of its image (-1 for none), so that what a row
// shows can be read back.
inline constexpr int kImageIndexRole = Qt::UserRole + 7;

// Shows image `aIndex` in the row's first column; -1 shows none.
void SetRowImage(QTreeWidgetItem* aRow, int aIndex);
int RowImage(const QTreeWidgetItem* aRow);
