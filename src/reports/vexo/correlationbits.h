#pragma once

// The correlation membership sets of the addressable panel document: hexadecimal text read as
// a bit set in which bit n - 1, counted from the least significant end, names group n. Only
// groups 1 to 199 exist; bits above are ignored.

#include <QString>
#include <bitset>

inline constexpr int kCorrelationGroups = 199;
using CorrelationSet = std::bitset<kCorrelationGroups>;

// The groups a membership text names; a character that is no hexadecimal digit adds nothing.
CorrelationSet CorrelationGroups(const QString& hex);
// Whether group n (1 to 199) is in the set; false for any other n.
bool InCorrelationGroup(const CorrelationSet& set, int group);
