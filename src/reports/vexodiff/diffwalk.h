#pragma once

// The comparison walk of the addressable difference report: a pair of datasets of the same
// fields (the actual side and the expected side) is reduced to the row pairs that differ.
// Rows pair by position: the actual row and the expected row at the same position.

#include <QString>

class Dataset;

// Two texts of one field are the same when they are equal once leading and trailing blanks
// are removed and letter case is ignored ("1" and "01" differ).
bool SameDiffText(const QString& actual, const QString& expected);

// Two values of a field are the same by SameDiffText; a correlation set (CorrelationIN1,
// CorrelationIN2, CorrelationOUT, hexadecimal bit sets) also when both hold the same groups
// written with a different number of leading zeros (an empty text is no group): a zone's set
// read back from its file reads "0" as "00", and both are the empty set.
bool SameDiffValue(const QString& field, const QString& actual, const QString& expected);

struct DropCount {
  int deleted = 0;
  int kept = 0;
};

// Deletes every identical pair of rows from both datasets. A pair is identical when, after
// each nested set of the pair has been walked the same way (first, whatever the plain fields
// hold), both nested sets are empty, and every plain field is the same by SameDiffValue. An
// actual row with no expected row at its position has nothing to match and is kept; expected
// rows beyond the actual rows are never touched. Ends with both datasets on their first
// rows; `name` names the pair in the logged counts.
DropCount CompareAndDropEqual(Dataset& actual, Dataset& expected, const QString& name);

// Both datasets to their first rows, or one row on; a missing dataset is skipped.
void FirstBoth(Dataset* actual, Dataset* expected);
void NextBoth(Dataset* actual, Dataset* expected);

// Whether any plain field of the two current rows differs, the texts compared with letter
// case ignored and blanks kept. A side without a current row reads as empty texts.
bool RecordsDiffer(const Dataset& actual, const Dataset& expected);

// Sets the field of every row to the row's position from 1, adding it as a number field when
// the set lacks it: rows compared by position then never differ in it.
void NumberByPosition(Dataset& rows, const QString& field);
