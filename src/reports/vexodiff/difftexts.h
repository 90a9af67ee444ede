#pragma once

// How the addressable difference report prints its values.

#include <QString>

// The groups a correlation membership text names (hexadecimal, group k at bit k - 1 from the
// least significant end, groups 1 to 199), ascending, joined by ",", every run of consecutive
// groups written first-last: groups 1, 2, 3, 5, 7, 8 give "1-3,5,7-8".
QString CorrelationListText(const QString& hex);

// A list text on two lines of at most `width` characters where it can: the first line ends
// after the last "," within the width (at the width when it holds none), the second holds
// the rest; a text that fits leaves the second line empty.
QString FirstLine(const QString& text, int width = 30);
QString SecondLine(const QString& text, int width = 30);

// The zones first to last whose bits (zone k at bit k - 1) the decimal number sets, joined
// by "," without ranges; a text that is no number names no zone.
QString ZoneListText(int first, int last, const QString& number);

// An IP-account value: translated as any value; a number of 256 or more prints unchanged, a
// smaller one as the accounts of its low eight bits ("1,3", or the translation of "None");
// a text that is no decimal number prints as stored.
QString IPAccountText(const QString& value);
