#pragma once

// Drops on the device grids of the loop configuration window as a user's drag ends: the grid
// is asked to take the drag, then gets the drop, whose handling the window runs once the drop
// has ended.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include "ui/widgets/mavrocolorstringgrid.h"

// The row that shows the address; -1 when none does.
inline int GridRowOfAddress(const TMavroColorStringGrid* grid, int address) {
  for (int row = 1; row < grid->RowCount(); ++row)
    if (grid->Cells(0, row) == QString::number(address)) return row;
  return -1;
}

// Drops `data` on the row (below 1: above the first row, on the captions); whether the grid
// took the drag.
inline bool DropOnGridRow(TMavroColorStringGrid* grid, QMimeData& data, int row) {
  QPoint at(grid->CellRect(2, 1).center().x(), -3);
  if (row >= 1) {
    grid->scrollTo(grid->model()->index(row - 1, 2));
    at = grid->CellRect(2, row).center();
  }
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(grid->viewport(), &enter);
  QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(grid->viewport(), &dropped);
  QCoreApplication::processEvents();
  return enter.isAccepted();
}
