#pragma once

#include <QString>

#include "foundation/enumtype.h"

// The class of a row of a diagnostic lookup table. Tables store it as text in their
// `StatusType` (or `Type`) column and it is matched by name ignoring letter case, so "undef"
// and "Undef" are the same class.
QUENBY_ENUM(TStatusType, Normal, Trouble, Fault, Active, Undef)

// The image a diagnostic list shows for a status type named by the text: Active 2, Trouble 3,
// Fault 4, Normal 5; -1 (no image) for Undef and for a name that is no status type.
int StatusTypeImageIndex(const QString& statusTypeName);
