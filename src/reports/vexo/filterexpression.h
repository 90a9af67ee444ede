#pragma once

// The filter expressions of the addressable panels' report entry points, evaluated over the
// rows of a report's dataset: comparisons of a field with a quoted text (= and <>, where a
// trailing "*" asks for the text's beginning only) or with a number (=, <>, <, <=, >, >=),
// joined by "and" and "or" ("and" binds closer) and grouped by parentheses. Words are read
// without regard to case; a word may follow a quote directly ("'Monitor'or State = ...").
// Texts compare case-sensitively, an empty field as "", and a number comparison with an empty
// or non-numeric field is false.

#include <QString>
#include <functional>

class Record;

using RowFilter = std::function<bool(const Record&)>;

// The expression's row test; a QuenbyError naming the fault for an expression that cannot be
// read. An empty expression accepts every row.
RowFilter ParseRowFilter(const QString& expression);
