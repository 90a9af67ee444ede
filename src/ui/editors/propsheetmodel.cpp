/*
 * Turns one property object into the caption and value cells of a two-column table. data maps the
 * row to a property name and answers by role, leaving the value's text to PropCellText, which
 * chooses its form by the property's kind. The setters change the object, the row count or the
 * flags, then announce it by a model reset or by dataChanged over the rows. The object is held
 * weakly, so once it is deleted the table has no rows.
 */
#include "ui/editors/propsheetmodel.h"

#include <exception>

#include "foundation/common/textroutines.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/propbase.h"
#include "model/properties/secretprops.h"

namespace {

// The value through its display text, translated; an editable text property is shown as it
// was typed, untranslated.
QString displayText(TPropBase& first, const QString& propName, TBaseType kind) {
  const QString shown = first.DisplayValue(propName, first.GetPropValue(propName));
  const TPropDesc* desc = first.Props().find(propName);
  // A disabled text property, or one without a descriptor, still goes through translation.
  const bool typedText = kind == TBaseType::btNormal && desc && desc->kind == TPropKind::Text &&
                         !first.IsDisable(propName);
  return typedText ? shown : TranslateString(shown);
}

// The four values of a row spread over four properties, joined.
QString fourValues(TPropBase& first, const QString& base, const QString& separator) {
  QStringList values;
  // Base Coder reads Coder1 to Coder4; values 1, 2, 3 and 4 with a dash give 1-2-3-4.
  for (int k = 1; k <= 4; ++k) values << first.GetPropValue(base + QString::number(k));
  return values.join(separator);
}

}  // namespace

QString PropCellText(TPropBase& first, const QString& propName, bool reveal) {
  // Secrets are settled before the kind is looked at, so a masked one reaches no branch below; the
  // mask's fixed length tells nothing of the value's.
  if (!reveal && IsSecretProp(first, propName))
    return first.GetPropValue(propName).isEmpty() ? QString() : QString::fromUtf16(kSecretMask);
  const TBaseType kind = first.BaseType(propName);
  switch (kind) {
    case TBaseType::btMemo:
      return QStringLiteral("(Memo)");
    case TBaseType::btDaylightSaving:
      return QStringLiteral("(Daylight Saving)");
    case TBaseType::btCheckBox:
      return QString();
    case TBaseType::btName:
      return first.GetPropValue(propName);
    case TBaseType::btCoder:
      return fourValues(first, QStringLiteral("Coder"), QStringLiteral("-"));
    case TBaseType::btIP:
    case TBaseType::btSubnetMask:
      // The row's name must end in one digit, which is cut off to get the base: Part1 becomes
      // Part, and Part1 to Part4 are joined.
      return fourValues(first, propName.chopped(1), QStringLiteral("."));
    case TBaseType::btDate:
      return FloatStrToDateStr(first.GetPropValue(propName), QString());
    default:
      return displayText(first, propName, kind);
  }
}

TPlainEditor PlainPropertyEditor(TPropBase& first, const QString& propName) {
  const TPropDesc* desc = first.Props().find(propName);
  if (!desc || desc->isReadOnly()) return TPlainEditor::None;
  switch (desc->kind) {
    case TPropKind::Integer:
      return TPlainEditor::Integer;
    case TPropKind::Enumeration:
    case TPropKind::Boolean:
      return TPlainEditor::Enumeration;
    case TPropKind::Text:
      return TPlainEditor::Text;
  }
  return TPlainEditor::None;
}

bool PropCellChecked(TPropBase& first, const QString& propName) {
  return first.GetPropValue(propName).compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}

void TPropSheetModel::setSheet(TPropBase* first, int rows) {
  beginResetModel();
  fFirst = first;
  fRows = first ? rows : 0;
  // A password revealed for the last object must not show for the next.
  fRevealed.clear();
  endResetModel();
}

void TPropSheetModel::setRevealed(const QString& propName) {
  if (fRevealed == propName) return;
  fRevealed = propName;
  refreshValues();
}

void TPropSheetModel::setReadOnly(bool readOnly) {
  if (fReadOnly == readOnly) return;
  fReadOnly = readOnly;
  refreshValues();
}

void TPropSheetModel::setRows(int rows) {
  // With the same count a repaint is enough; a reset would make the view lay out its rows again.
  if (!fFirst || rows == fRows) {
    refreshValues();
    return;
  }
  beginResetModel();
  fRows = rows;
  endResetModel();
}

void TPropSheetModel::refreshValues() {
  // Without rows the last index would be row -1.
  if (fRows > 0) emit dataChanged(index(0, 0), index(fRows - 1, ValueColumn));
}

int TPropSheetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !fFirst ? 0 : fRows;
}

int TPropSheetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant TPropSheetModel::data(const QModelIndex& index, int role) const {
  if (!fFirst || !index.isValid() || index.row() >= fRows) return {};
  TPropBase& first = *fFirst;
  const QString propName = first.PropName(index.row());
  if (propName.isEmpty()) return {};
  // A value the owner cannot give is drawn empty; drawing never fails.
  try {
    switch (role) {
      case Qt::DisplayRole:
        if (index.column() == NameColumn) return TranslateString(first.DisplayDesc(propName));
        return PropCellText(first, propName,
                            propName.compare(fRevealed, Qt::CaseInsensitive) == 0);
      case Qt::ToolTipRole:
        // The whole caption, for one the column cuts short.
        if (index.column() == NameColumn) return TranslateString(first.DisplayDesc(propName));
        return {};
      case KindRole:
        return static_cast<int>(first.BaseType(propName));
      case CheckedRole:
        // The kind comes first: another property whose value happens to be YES is not checked, and
        // its value is not read.
        return first.BaseType(propName) == TBaseType::btCheckBox &&
               PropCellChecked(first, propName);
      case DisabledRole:
        return fReadOnly || first.IsDisable(propName);
      default:
        return {};
    }
  } catch (const std::exception& error) {
    // The row keeps its place; just this one answer is missing.
    qWarning("object inspector: no value for %s: %s", qPrintable(propName), error.what());
    return {};
  }
}
