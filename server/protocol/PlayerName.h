#pragma once
// Player names as the server keeps and shows them on the rank board: valid UTF-8 without
// control characters, trimmed, at most kMaxNameBytes bytes (cut at a character boundary).

#include <cstddef>
#include <string>
#include <string_view>

namespace gameserver {

inline constexpr std::size_t kMaxNameBytes = 64;

// Drops invalid UTF-8 sequences and control characters, trims spaces at both ends and cuts
// the text to the limit. May return an empty text.
std::string cleanPlayerName(std::string_view text);

} // namespace gameserver
