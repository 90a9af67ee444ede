#pragma once

#include <QString>

// The correlation groups of a membership text of "0" and "1" characters, a "1" at position i
// (from 1) standing for group i: the group numbers in ascending order separated by ",", broken
// into lines (CR LF) after a comma so that no line is longer than 75 characters.
QString GetCorrelationGroupList(const QString& Value);
