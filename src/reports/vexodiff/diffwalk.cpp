/*
 * Walks the actual and expected rows in step and deletes the pairs that match, nested rows
 * included, so that the differing rows remain. Pairing is by position alone, with no search for a
 * moved row. The smaller functions move both cursors together, compare the current rows or number
 * the rows of one set.
 */
#include "reports/vexodiff/diffwalk.h"

#include "documents/transforms/dataset.h"
#include "foundation/bits/hextext.h"
#include "reports/vexodiff/difflog.h"

namespace {

bool isNested(const FieldDef& field) { return field.type == FieldType::Nested; }

// The plain field's text in the current row, or "" when the side has no current row.
QString currentText(const Dataset& rows, const QString& field) {
  return rows.isEmpty() ? QString() : rows.text(field);
}

}  // namespace

bool SameDiffText(const QString& actual, const QString& expected) {
  return actual.trimmed().compare(expected.trimmed(), Qt::CaseInsensitive) == 0;
}

// Leading zeros in the three correlation masks carry no meaning, so "00A0" equals "a0", and an
// empty mask equals "000".
bool SameDiffValue(const QString& field, const QString& actual, const QString& expected) {
  if (SameDiffText(actual, expected)) return true;
  static const QStringList sets = {QStringLiteral("CorrelationIN1"),
                                   QStringLiteral("CorrelationIN2"),
                                   QStringLiteral("CorrelationOUT")};
  if (!sets.contains(field, Qt::CaseInsensitive)) return false;
  const auto groups = [](const QString& hex) {
    const QString digits = StripLeadingZeros(hex.trimmed());
    return digits.isEmpty() ? QStringLiteral("0") : digits;
  };
  return SameDiffText(groups(actual), groups(expected));
}

// Changes both sets in place; expected needs the fields of actual, whose definitions drive the
// comparison. With actual A, B, C and expected A, X, C, the A and C pairs go and B stays against
// X: deleted 2, kept 1. Surplus expected rows stay but enter neither count.
DropCount CompareAndDropEqual(Dataset& actual, Dataset& expected, const QString& name) {
  const std::vector<FieldDef>& fields = actual.fieldDefs().fields;
  DropCount count;
  int position = 0;
  while (position < actual.recordCount()) {
    if (position >= expected.recordCount()) {
      ++position;  // no partner: compared with an empty row, it differs
      continue;
    }
    actual.setRecNo(position);
    expected.setRecNo(position);
    bool same = true;
    for (const FieldDef& field : fields) {
      if (!isNested(field)) continue;
      Dataset& actualNested = actual.nested(field.name);
      Dataset& expectedNested = expected.nested(field.name);
      // Runs even when a difference is already known, because it also prunes the equal rows
      // beneath a master that stays.
      CompareAndDropEqual(actualNested, expectedNested, name + u'.' + field.name);
      if (!actualNested.isEmpty() || !expectedNested.isEmpty()) same = false;
    }
    for (size_t i = 0; same && i < fields.size(); ++i) {
      if (!isNested(fields[i]))
        same = SameDiffValue(fields[i].name, actual.text(fields[i].name),
                             expected.text(fields[i].name));
    }
    if (same) {
      // Deleting on both sides keeps later rows paired; the next pair slides into this position,
      // so it does not advance.
      actual.deleteCurrent();
      expected.deleteCurrent();
      ++count.deleted;
    } else {
      ++position;
    }
  }
  count.kept = actual.recordCount();
  actual.first();
  expected.first();
  qCDebug(lcVexoDiff, "%s Deleted %d, Kept %d", qUtf8Printable(name), count.deleted, count.kept);
  return count;
}

void FirstBoth(Dataset* actual, Dataset* expected) {
  if (actual) actual->first();
  if (expected) expected->first();
}

void NextBoth(Dataset* actual, Dataset* expected) {
  if (actual) actual->next();
  if (expected) expected->next();
}

// Stricter than SameDiffValue: only case is ignored, so outer blanks and leading zeros count as
// differences. Nested fields are passed over.
bool RecordsDiffer(const Dataset& actual, const Dataset& expected) {
  for (const FieldDef& field : actual.fieldDefs().fields) {
    if (isNested(field)) continue;
    if (currentText(actual, field.name).toUpper() != currentText(expected, field.name).toUpper())
      return true;
  }
  return false;
}

// Numbers start at 1 and reflect the rows present at the call; rows dropped afterwards leave gaps.
void NumberByPosition(Dataset& rows, const QString& field) {
  if (rows.fieldDefs().indexOf(field) < 0) rows.addCalculatedField(field, FieldType::I4);
  for (int position = 0; position < rows.recordCount(); ++position) {
    rows.setRecNo(position);
    rows.setText(field, QString::number(position + 1));
  }
  rows.first();
}
