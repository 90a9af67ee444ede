#pragma once

// The device grids and model lists of the loop configuration window as a user works them:
// a model picked, an address's row clicked, and drops as a user's drag ends (the grid is asked
// to take the drag, then gets the drop, whose handling the window runs once the drop has ended).

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QTest>

#include "model/properties/deviceenums.h"
#include "ui/widgets/mavrocolorstringgrid.h"

// The row that shows the address; -1 when none does.
inline int GridRowOfAddress(const TMavroColorStringGrid* grid, int address) {
  for (int row = 1; row < grid->RowCount(); ++row)
    if (grid->Cells(0, row) == QString::number(address)) return row;
  return -1;
}

// Makes the item of the model current in the list; false when the list has none.
inline bool ChooseModel(QListWidget* models, TDeviceModel model) {
  for (int i = 0; i < models->count(); ++i) {
    if (models->item(i)->data(Qt::UserRole).toInt() == static_cast<int>(model)) {
      models->setCurrentRow(i);
      return true;
    }
  }
  return false;
}

// Clicks the cell in column `col` of the row that shows the address; false when no row does.
inline bool ClickAddressCell(TMavroColorStringGrid* grid, int col, int address) {
  const int row = GridRowOfAddress(grid, address);
  if (row < 1) return false;
  grid->scrollTo(grid->model()->index(row - 1, col));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(col, row).center());
  return true;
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
