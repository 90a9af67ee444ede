/*
 * Serves a three-column table that sets two devices side by side, with the rows counted from the
 * installed device alone. setDevices and refreshRows fix the row count; after that, texts, colours
 * and flags are asked of the devices whenever the view wants them, so no value is kept here. A
 * change in a device therefore shows only once refreshRows or refreshValues tells the view. Both
 * devices sit in guarded pointers, so one that is destroyed reads as null and its cells turn
 * empty.
 */
#include "ui/diagnostics/map/actualexpectedmodel.h"

#include <QApplication>
#include <QPalette>
#include <exception>

#include "diagnostics/mapping/mapcolors.h"
#include "foundation/translation/resstrings.h"
#include "ui/editors/propsheetmodel.h"

namespace {

// The lowest byte is red, then green, then blue: 0x0000FF gives pure red and 0x00FFFF gives
// yellow.
QColor fromTColor(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

}  // namespace

// A check-box property gives no text because its state reaches the delegate through CheckedRole
// instead.
QString ComparisonCellText(TPropDevice& Device, const QString& PropName) {
  if (!Device.HasProperty(PropName) || Device.BaseType(PropName) == TBaseType::btCheckBox)
    return {};
  return ComparisonAdjusted(&Device, PropName, PropCellText(Device, PropName));
}

void TActualExpectedModel::setDevices(TPropDevice* Actual, TPropDevice* Expected) {
  beginResetModel();
  fActual = Actual;
  fExpected = Expected;
  fRows = Actual ? Actual->PropCount() : 0;
  fCurrentRow = 0;
  endResetModel();
}

void TActualExpectedModel::refreshRows() {
  const int rows = fActual ? fActual->PropCount() : 0;
  // An unchanged count needs no reset, which would cost the view its selection and current cell.
  // Names are looked up by row on every request, so the cells are right even if other properties
  // now fill the same number of rows.
  if (rows == fRows) {
    refreshValues();
    return;
  }
  beginResetModel();
  fRows = rows;
  // Keeps the current row inside the new range: row 5 becomes 3 when 4 rows remain, and 0 when
  // none do.
  fCurrentRow = std::min(fCurrentRow, std::max(rows - 1, 0));
  endResetModel();
}

void TActualExpectedModel::refreshValues() {
  // An empty table has no last row to name in the signal.
  if (fRows > 0) emit dataChanged(index(0, 0), index(fRows - 1, ExpectedColumn));
}

void TActualExpectedModel::setCurrentRow(int row) {
  const int previous = fCurrentRow;
  fCurrentRow = row;
  // The row left and the row entered both change colour. Either may lie outside the table, such as
  // -1 for no current cell, and is then skipped.
  for (int r : {previous, row})
    if (r >= 0 && r < fRows) emit dataChanged(index(r, 0), index(r, ExpectedColumn));
}

TPropDevice* TActualExpectedModel::deviceOf(int column) const {
  if (column == ActualColumn) return fActual;
  if (column == ExpectedColumn) return fExpected;
  return nullptr;
}

QString TActualExpectedModel::propName(int row) const {
  return fActual && row >= 0 && row < fRows ? fActual->PropName(row) : QString();
}

QColor TActualExpectedModel::rowColor(int row) const {
  const QString name = propName(row);
  // A difference outranks the selection colour, so a differing row stays red or yellow while it is
  // current. Without a counterpart nothing is compared.
  if (fExpected && !name.isEmpty()) {
    switch (ComparePropertyTexts(name, PropertyComparisonText(fActual, name),
                                 PropertyComparisonText(fExpected, name))) {
      case TPropertyDifference::Identity:
      case TPropertyDifference::SerialNumber:
        return fromTColor(mapcolor::Error);
      case TPropertyDifference::Setting:
        return fromTColor(mapcolor::Warning);
      case TPropertyDifference::None:
        break;
    }
  }
  return row == fCurrentRow ? QApplication::palette().color(QPalette::Highlight)
                            : QColor(Qt::lightGray);
}

QColor TActualExpectedModel::rowTextColor(int row) const {
  // Follows the background that rowColor chose: red on the warning colour, the palette's own text
  // colour on the highlight, black on the error colour.
  if (row != fCurrentRow) return Qt::black;
  const QColor background = rowColor(row);
  if (background == fromTColor(mapcolor::Warning)) return Qt::red;
  if (background == QApplication::palette().color(QPalette::Highlight))
    return QApplication::palette().color(QPalette::HighlightedText);
  return Qt::black;
}

int TActualExpectedModel::rowCount(const QModelIndex& parent) const {
  // The table is flat, so a valid parent, which is a cell, has no children.
  return parent.isValid() ? 0 : fRows;
}

int TActualExpectedModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant TActualExpectedModel::data(const QModelIndex& index, int role) const {
  if (!fActual || !index.isValid() || index.row() >= fRows) return {};
  const QString name = propName(index.row());
  if (name.isEmpty()) return {};
  // Null for the description column as well as for a missing device, so the roles below test it
  // before use.
  TPropDevice* device = deviceOf(index.column());
  // A value a device cannot give is drawn empty; drawing never fails.
  try {
    switch (role) {
      case Qt::DisplayRole:
        if (index.column() == DescriptionColumn) return TranslateString(fActual->DisplayDesc(name));
        return device ? ComparisonCellText(*device, name) : QString();
      case Qt::BackgroundRole:
        return index.column() == DescriptionColumn ? QVariant(rowColor(index.row())) : QVariant();
      case Qt::ForegroundRole:
        return index.column() == DescriptionColumn ? QVariant(rowTextColor(index.row()))
                                                   : QVariant();
      case TPropSheetModel::KindRole:
        // A property the device lacks is reported as a plain cell, so the delegate draws neither a
        // check mark nor a special editor for it.
        return device && device->HasProperty(name) ? static_cast<int>(device->BaseType(name))
                                                   : static_cast<int>(TBaseType::btNormal);
      case TPropSheetModel::CheckedRole:
        // The order of the tests matters: the mark is read only once the property is known to
        // exist and to be a check box.
        return device && device->HasProperty(name) &&
               device->BaseType(name) == TBaseType::btCheckBox && PropCellChecked(*device, name);
      case TPropSheetModel::DisabledRole:
        return !device || !device->HasProperty(name) || device->IsDisable(name);
      case PropNameRole:
        return name;
      default:
        return {};
    }
  } catch (const std::exception& error) {
    // Qt does not support exceptions passing through its event handling, so a failed read ends
    // here as a log line and an empty cell.
    qWarning("comparison window: no value for %s: %s", qPrintable(name), error.what());
    return {};
  }
}

QVariant TActualExpectedModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kTitles[] = {"Description", "Actual", "Expected"};
  return section >= 0 && section < 3 ? TranslateString(QLatin1String(kTitles[section]))
                                     : QVariant();
}

Qt::ItemFlags TActualExpectedModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only the expected value is edited, in place, where the property allows it.
  if (index.column() == ExpectedColumn && fExpected) {
    // The name comes from the installed device; without one it is empty and nothing can be edited.
    const QString name = propName(index.row());
    if (!name.isEmpty() && fExpected->HasProperty(name) && !fExpected->IsDisable(name))
      flags |= Qt::ItemIsEditable;
  }
  return flags;
}
