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

class Dataset;

// What the panel's reset (system event 3003 of `systemEvents`, which this moves to) does to
// group n: "Activate" when the event names it as its first input, else "Restore" when as its
// second, else "" (also without such an event).
QString ResetOptionOfGroup(Dataset& systemEvents, int group);
