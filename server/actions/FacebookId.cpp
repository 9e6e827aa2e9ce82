/*
 * Reads the id as a number and writes it back, so each id has one spelling.
 */
#include "server/actions/FacebookId.h"

#include <cstdint>
#include <limits>

namespace gameserver {

std::optional<std::string> facebookIdOf(const ActionCall& call) {
    auto id = call.fields.integer("facebookID", 1, std::numeric_limits<std::int64_t>::max());
    if (!id) return std::nullopt;
    return std::to_string(*id);
}

} // namespace gameserver
