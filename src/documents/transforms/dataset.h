#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

// The in-memory dataset that a transformation file makes of an XML document: ordered rows
// of typed fields, a nested dataset per row for each nested field, and a cursor. Reports and
// the diagnostic look-ups bind their fields by name. Field names are matched ignoring case,
// as readers of such datasets always did; widths are descriptive only, and no value is ever
// cut to its field's width.

class Dataset;

enum class FieldType { String, I4, I2, Nested };

struct FieldDefs;

struct FieldDef {
  QString name;
  FieldType type = FieldType::String;
  int width = 0;                            // characters; 0 where the file gives none
  std::shared_ptr<const FieldDefs> nested;  // the nested dataset's fields (Nested only)
};

struct FieldDefs {
  std::vector<FieldDef> fields;
  // The position of the field of that name, ignoring case; -1 when there is none.
  int indexOf(const QString& name) const;
};

// A field's value: null, a text, a number (i4 and i2) or a nested dataset.
using FieldValue = std::variant<std::monostate, QString, int32_t, std::shared_ptr<Dataset>>;
using Row = std::vector<FieldValue>;

// One row seen through the dataset's field names.
class Record {
 public:
  Record(const FieldDefs& defs, const Row& row) : defs_(&defs), row_(&row) {}

  const FieldValue& value(const QString& field) const;
  bool isNull(const QString& field) const;
  // The text of a string field, the decimal text of a number; "" for null.
  QString text(const QString& field) const;
  // The number of an i4 or i2 field, or of a string field holding a decimal integer; 0 for
  // null. A text that is no integer fails with a QuenbyError.
  int number(const QString& field) const;
  // The nested dataset of the row; a QuenbyError for a field that is not nested.
  Dataset& nested(const QString& field) const;

 private:
  int index(const QString& field) const;
  const FieldDefs* defs_;
  const Row* row_;
};

class Dataset {
 public:
  explicit Dataset(std::shared_ptr<const FieldDefs> defs);

  const FieldDefs& fieldDefs() const { return *defs_; }
  std::shared_ptr<const FieldDefs> sharedFieldDefs() const { return defs_; }
  // Adds a row at the end; its values follow the field order. Used by whoever fills the set.
  void appendRow(Row row);
  // Adds a plain field after the last one, null in every row: a value the reader of the set
  // works out itself (a row's position), which no transformation fills. A name the set has
  // already, or a nested type, fails with a QuenbyError.
  void addCalculatedField(const QString& name, FieldType type);

  // The rows that pass the filter, in the current order.
  int recordCount() const { return int(view_.size()); }
  bool isEmpty() const { return view_.empty(); }

  // The cursor: a position among the visible rows. eof() is true past the last row and on an
  // empty set, bof() before the first move back past the first row and on an empty set.
  void first();
  void last();
  void next();
  void prior();
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  // 0-based position of the cursor among the visible rows; -1 on an empty set.
  int recNo() const { return view_.empty() ? -1 : pos_; }
  // Moves to a position; a QuenbyError outside 0 to recordCount() - 1.
  void setRecNo(int position);

  // The row under the cursor; a QuenbyError on an empty set.
  Record current() const;
  // The visible row at a position, without moving the cursor.
  Record record(int position) const;
  // Shorthands on the row under the cursor.
  QString text(const QString& field) const { return current().text(field); }
  bool isNull(const QString& field) const { return current().isNull(field); }
  int number(const QString& field) const { return current().number(field); }
  Dataset& nested(const QString& field) const { return current().nested(field); }

  // Shows only the rows the predicate accepts (an empty predicate shows all) and puts the
  // cursor on the first of them.
  void setFilter(std::function<bool(const Record&)> accept);
  // Orders the rows by the fields, nulls first, numbers by value, texts by their characters;
  // rows that compare equal keep their document order. Replaces a key index. An empty list
  // goes back to document order. A field the set does not have fails with a QuenbyError.
  void sortBy(const QStringList& fields, bool descending = false);
  // Makes the field the key: the rows are ordered by it as sortBy does, and findKey searches
  // it. An unknown field or a nested one fails with a QuenbyError.
  void setKeyField(const QString& field);
  const QString& keyField() const { return keyField_; }
  // Moves the cursor to the first row whose key equals the value (a number field compares by
  // number, a text field by its text, so "7" finds the text "7" but not "07"). False, cursor
  // unmoved, when no row has it or no key is set.
  bool findKey(const QString& value);
  bool findKey(int value) { return findKey(QString::number(value)); }
  // Moves the cursor to the first visible row, in the current order, whose field has the
  // text; false, cursor unmoved, when none has.
  bool locate(const QString& field, const QString& value);

  // ---- Editing (in memory only: nothing is written back to any file) ----
  // Removes the row under the cursor, with the nested rows it holds. The cursor stays at its
  // position, now on the row that followed; deleting the last visible row leaves the cursor
  // on the new last row with eof() true, so a walk that deletes or moves on ends there. A
  // QuenbyError on an empty set.
  void deleteCurrent();
  // Replaces a field of the row under the cursor: a string field takes the text, an i4 or
  // i2 field the decimal integer it holds (a QuenbyError for any other text). A nested field
  // cannot be written. The row keeps its place in the view unless the field decides the
  // order or the filter; then the view is rebuilt and the cursor follows the row, or stays
  // at its position when the filter now hides the row.
  void setText(const QString& field, const QString& value);
  // Makes a field of the row under the cursor null, under the same rules.
  void setNull(const QString& field);

 private:
  void setValue(const QString& field, FieldValue value);
  int fieldIndexOrThrow(const QString& field) const;
  void rebuildView();
  void moveTo(int position);

  std::shared_ptr<const FieldDefs> defs_;
  std::vector<Row> rows_;
  std::vector<int> view_;  // row numbers, filtered and ordered
  std::function<bool(const Record&)> filter_;
  std::vector<int> order_;  // fields the view is ordered by; empty for document order
  bool descending_ = false;
  QString keyField_;
  int pos_ = 0;
  bool bof_ = true;
  bool eof_ = true;
};
