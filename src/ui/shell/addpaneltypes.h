#pragma once

// The panel type an Add Panel item adds, by the item's tag (3 to 11) and the product channel.

#include <optional>

#include "foundation/types.h"

// nullopt for a tag the channel offers no panel for (the third addressable item of the Fennic
// channel, a tag outside 3 to 11, an addressable tag on a conventional channel).
std::optional<TPanelType> AddPanelTypeOf(int tag, TChannel channel);
