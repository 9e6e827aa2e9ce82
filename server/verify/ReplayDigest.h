#pragma once
// The digest a replay is known by: SHA-256 of its text as the game writes it, so the same game
// sent again with its text changed where the reader does not look (comments, blank lines,
// line ends, how a number is spelled) is still the same replay. A text that does not read
// as a replay is known by its own bytes (the worker rejects it as unreadable).

#include <string>

namespace gameserver {

std::string replayDigest(const std::string& replayText);

} // namespace gameserver
