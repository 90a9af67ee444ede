#pragma once

// The user-key documents of the addressable difference report (.AUK actual, .EUK expected):
// every user key lists one entry per correlation group that its groups set or its devices
// set names, with the option telling which set names it; then each side is completed with the
// groups only the other side names (exist "0"), so that both list the same numbers.

#include <QString>

#include "documents/reports/userkeysdoc.h"

class Dataset;

// Appends one UserKey per row of the user-key rows (fields Id, UserKeyFunction,
// CorrelationGroups, CorrelationDevices), each with an entry per group 1 to 199 that either
// set names: option "3" for both sets, "1" for the devices set only, "2" for the groups set
// only; exist "1".
void BuildUserKeyDocument(Dataset& userKeys, const userkeysdoc::TXMLUserKeysType& root);

// Completes the target from the source, key by key in position order: every group a source
// key lists that the target key at the same position does not gets an entry with the source
// entry's option and exist "0". Only the keys both documents have are completed.
void AddMissingCorrelations(const userkeysdoc::TXMLUserKeysType& source,
                            const userkeysdoc::TXMLUserKeysType& target);

bool HasCorrelationNumber(const userkeysdoc::TXMLUserKeyType& key, int number);

// The printed text of an entry's option: "Members" (1), "Group" (2), "Members + Group" (3);
// "" for any other number.
QString UserKeyOptionText(int option);

// Writes both documents afresh for the panel from the remaining user-key rows of each side
// (a side without rows writes an empty root), completes them against each other and saves
// them; writes UserKeys.xtr when it is missing or older than the program. A file that cannot
// be deleted or written is a QuenbyError naming it.
void BuildUserKeyDocuments(const QString& panelName, Dataset* actualKeys, Dataset* expectedKeys);
