#pragma once
// Facebook ids as the game sends them ("facebookID", a decimal 64-bit number).

#include "server/actions/Action.h"

#include <optional>
#include <string>

namespace gameserver {

// The id as decimal text without leading zeros; nothing when it is missing, not a positive
// number, or beyond 64 bits.
std::optional<std::string> facebookIdOf(const ActionCall& call);

} // namespace gameserver
