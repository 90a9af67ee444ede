#pragma once

// The texts shown for the values of an enumeration type, declared once per type and used by
// every property of that type (a class may replace them for one of its properties).

#include <vector>

#include "foundation/enumtype.h"
#include "model/properties/propmeta.h"

// The texts of the type's values, in declaration order; nullptr when the type has none. The
// table is checked when first used: a text for a value the type does not have raises
// QuenbyError naming the type and the value.
const std::vector<TPropValueText>* EnumValueTexts(const EnumType& type);
