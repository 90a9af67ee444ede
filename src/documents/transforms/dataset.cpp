/*
 * Keeps rows in document order in rows_ and shows them through view_, a list of row numbers that
 * rebuildView() filters and sorts; the cursor pos_ is an index into view_, not into rows_. Reads
 * go from the cursor through view_ to a Record, which finds the field by name and converts its
 * value. Edits of a field end in setValue(), which rebuilds the view when the order or a filter
 * may depend on it. A Record points into the dataset's own rows and field list, so it must not
 * outlive a change to either.
 */
#include "documents/transforms/dataset.h"

#include <algorithm>

#include "foundation/quenbyerror.h"

int FieldDefs::indexOf(const QString& name) const {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  }
  return -1;
}

namespace {

QuenbyError noField(const QString& field) {
  return QuenbyError(QStringLiteral("Field '%1' not found").arg(field));
}

// Nulls first, then numbers by value and texts by their characters; a number and a text
// compare as texts.
int compareValues(const FieldValue& a, const FieldValue& b) {
  const bool nullA = std::holds_alternative<std::monostate>(a);
  const bool nullB = std::holds_alternative<std::monostate>(b);
  // A null against a value gives 0 - 1 = -1 and so sorts first; two nulls give 0 and count as
  // equal.
  if (nullA || nullB) return int(nullB) - int(nullA);
  if (std::holds_alternative<int32_t>(a) && std::holds_alternative<int32_t>(b)) {
    const int32_t x = std::get<int32_t>(a), y = std::get<int32_t>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  auto asText = [](const FieldValue& v) {
    if (const auto* s = std::get_if<QString>(&v)) return *s;
    if (const auto* n = std::get_if<int32_t>(&v)) return QString::number(*n);
    return QString();
  };
  return asText(a).compare(asText(b), Qt::CaseSensitive);
}

}  // namespace

int Record::index(const QString& field) const {
  const int i = defs_->indexOf(field);
  if (i < 0) throw noField(field);
  return i;
}

const FieldValue& Record::value(const QString& field) const { return (*row_)[index(field)]; }

bool Record::isNull(const QString& field) const {
  return std::holds_alternative<std::monostate>(value(field));
}

QString Record::text(const QString& field) const {
  const FieldValue& v = value(field);
  if (const auto* s = std::get_if<QString>(&v)) return *s;
  if (const auto* n = std::get_if<int32_t>(&v)) return QString::number(*n);
  return {};
}

int Record::number(const QString& field) const {
  const FieldValue& v = value(field);
  if (const auto* n = std::get_if<int32_t>(&v)) return *n;
  if (const auto* s = std::get_if<QString>(&v)) {
    bool ok = false;
    const int result = s->trimmed().toInt(&ok);
    if (!ok) throw QuenbyError(QStringLiteral("'%1' is not a valid integer value").arg(*s));
    return result;
  }
  return 0;
}

Dataset& Record::nested(const QString& field) const {
  const FieldValue& v = value(field);
  // The row's shared pointer goes on owning the set. Copying a Dataset copies that pointer, so
  // both copies hand out the same nested set.
  if (const auto* d = std::get_if<std::shared_ptr<Dataset>>(&v)) return **d;
  throw QuenbyError(QStringLiteral("Field '%1' is not a nested dataset").arg(field));
}

Dataset::Dataset(std::shared_ptr<const FieldDefs> defs) : defs_(std::move(defs)) {}

void Dataset::appendRow(Row row) {
  // A short row is filled up with nulls and a long one is cut, so a field index from defs_ is
  // valid in every row.
  row.resize(defs_->fields.size());
  rows_.push_back(std::move(row));
  if (filter_ || !order_.empty()) {
    rebuildView();
    return;
  }
  view_.push_back(int(rows_.size()) - 1);
  first();
}

void Dataset::addCalculatedField(const QString& name, FieldType type) {
  if (type == FieldType::Nested || defs_->indexOf(name) >= 0)
    throw QuenbyError(QStringLiteral("Field '%1' cannot be added").arg(name));
  // Other datasets may share this field list, so a changed copy replaces it and they keep theirs.
  // Adding the field last leaves the indexes in order_ valid.
  auto defs = std::make_shared<FieldDefs>(*defs_);
  defs->fields.push_back(FieldDef{name, type, 0, nullptr});
  defs_ = std::move(defs);
  for (Row& row : rows_) row.resize(defs_->fields.size());
}

void Dataset::moveTo(int position) {
  pos_ = position;
  bof_ = view_.empty();
  eof_ = view_.empty();
}

void Dataset::first() { moveTo(0); }

void Dataset::last() { moveTo(std::max(0, recordCount() - 1)); }

// On the last row only the flags change: with three rows, the third call leaves pos_ at 2, so
// current() still gives the last row.
void Dataset::next() {
  bof_ = false;
  if (pos_ + 1 < recordCount()) {
    ++pos_;
  } else {
    eof_ = true;
  }
}

void Dataset::prior() {
  eof_ = false;
  if (pos_ > 0) {
    --pos_;
  } else {
    bof_ = true;
  }
}

void Dataset::setRecNo(int position) {
  if (position < 0 || position >= recordCount())
    throw QuenbyError(QStringLiteral("Record %1 out of range").arg(position));
  moveTo(position);
}

Record Dataset::current() const { return record(pos_); }

Record Dataset::record(int position) const {
  if (position < 0 || position >= recordCount())
    throw QuenbyError(QStringLiteral("Cannot perform this operation on an empty dataset"));
  return Record(*defs_, rows_[view_[position]]);
}

int Dataset::fieldIndexOrThrow(const QString& field) const {
  const int i = defs_->indexOf(field);
  if (i < 0) throw noField(field);
  return i;
}

void Dataset::rebuildView() {
  view_.clear();
  for (int i = 0; i < int(rows_.size()); ++i) {
    if (!filter_ || filter_(Record(*defs_, rows_[i]))) view_.push_back(i);
  }
  if (!order_.empty()) {
    // view_ enters the sort in document order, so a stable sort leaves ties that way. Descending
    // turns the sign of each comparison instead of reversing the result, which keeps ties in
    // document order and puts nulls last.
    std::stable_sort(view_.begin(), view_.end(), [this](int a, int b) {
      for (int field : order_) {
        const int c = compareValues(rows_[a][field], rows_[b][field]);
        if (c != 0) return descending_ ? c > 0 : c < 0;
      }
      return false;
    });
  }
  first();
}

void Dataset::setFilter(std::function<bool(const Record&)> accept) {
  filter_ = std::move(accept);
  rebuildView();
}

void Dataset::sortBy(const QStringList& fields, bool descending) {
  // The names are all resolved before anything is stored, so an unknown field throws with the old
  // order intact. Clearing keyField_ makes findKey() return false once the view need not be
  // ordered by the key.
  std::vector<int> order;
  for (const QString& field : fields) order.push_back(fieldIndexOrThrow(field));
  order_ = std::move(order);
  descending_ = descending;
  keyField_.clear();
  rebuildView();
}

void Dataset::setKeyField(const QString& field) {
  const int i = fieldIndexOrThrow(field);
  if (defs_->fields[i].type == FieldType::Nested)
    throw QuenbyError(QStringLiteral("Field '%1' cannot be a key").arg(field));
  order_ = {i};
  descending_ = false;
  keyField_ = defs_->fields[i].name;
  rebuildView();
}

bool Dataset::findKey(const QString& value) {
  if (keyField_.isEmpty()) return false;
  const int field = fieldIndexOrThrow(keyField_);
  FieldValue key = value;
  if (defs_->fields[field].type != FieldType::String) {
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (!ok) return false;
    key = int32_t(number);
  }
  // The search relies on the ascending order that setKeyField() sets up. It stops at the first row
  // not below the key, which may hold a larger one, so equality is tested afterwards: looking for
  // 5 in 3, 7, 7 stops on 7 and fails.
  const auto found = std::lower_bound(
      view_.begin(), view_.end(), key,
      [&](int row, const FieldValue& k) { return compareValues(rows_[row][field], k) < 0; });
  if (found == view_.end() || compareValues(rows_[*found][field], key) != 0) return false;
  moveTo(int(found - view_.begin()));
  return true;
}

bool Dataset::locate(const QString& field, const QString& value) {
  const int index = fieldIndexOrThrow(field);
  for (int position = 0; position < recordCount(); ++position) {
    const Row& row = rows_[view_[position]];
    // A null reads as "" in text(), so without this test a search for "" would stop on null
    // fields.
    if (!std::holds_alternative<std::monostate>(row[index]) &&
        Record(*defs_, row).text(field) == value) {
      moveTo(position);
      return true;
    }
  }
  return false;
}

void Dataset::deleteCurrent() {
  if (view_.empty())
    throw QuenbyError(QStringLiteral("Cannot perform this operation on an empty dataset"));
  const int row = view_[pos_];
  rows_.erase(rows_.begin() + row);
  view_.erase(view_.begin() + pos_);
  // Row numbers above the erased one move down by one: with view_ holding 3, 1, 0 and the cursor
  // on the 1, the view becomes 2, 0. The order is unaffected, so no rebuild is needed.
  for (int& each : view_)
    if (each > row) --each;
  if (view_.empty()) {
    moveTo(0);
  } else if (pos_ >= recordCount()) {
    pos_ = recordCount() - 1;
    eof_ = true;
  }
}

void Dataset::setText(const QString& field, const QString& value) {
  const int index = fieldIndexOrThrow(field);
  const FieldDef& def = defs_->fields[index];
  if (def.type != FieldType::I4 && def.type != FieldType::I2) {
    setValue(field, value);  // a text, or the refusal of a nested field
    return;
  }
  bool ok = false;
  const int number = value.trimmed().toInt(&ok);
  // An i2 value is also held in an int32_t, so its 16-bit range has to be checked here. An empty
  // text is no integer and throws; setNull() empties a number.
  const bool fits = def.type == FieldType::I4 || (number >= -32768 && number <= 32767);
  if (!ok || !fits)
    throw QuenbyError(QStringLiteral("'%1' is not a valid integer value").arg(value));
  setValue(field, int32_t(number));
}

void Dataset::setNull(const QString& field) { setValue(field, std::monostate{}); }

void Dataset::setValue(const QString& field, FieldValue value) {
  const int index = fieldIndexOrThrow(field);
  if (defs_->fields[index].type == FieldType::Nested)
    throw QuenbyError(QStringLiteral("Field '%1' cannot be modified").arg(field));
  if (view_.empty())
    throw QuenbyError(QStringLiteral("Cannot perform this operation on an empty dataset"));
  const int row = view_[pos_];
  rows_[row][index] = std::move(value);
  const bool ordersView = std::find(order_.begin(), order_.end(), index) != order_.end();
  if (!ordersView && !filter_) return;
  // rebuildView() sends the cursor to the first row, so the edited row is found again by its row
  // number, which a rebuild does not change. If it is now hidden, the old position is capped at
  // the last visible row.
  const int position = pos_;
  rebuildView();
  const auto found = std::find(view_.begin(), view_.end(), row);
  if (found != view_.end())
    moveTo(int(found - view_.begin()));
  else if (!view_.empty())
    moveTo(std::min(position, recordCount() - 1));
}
