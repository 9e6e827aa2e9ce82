#pragma once
// A player as the game reads one in login answers and rank lists: "uuid", "utype",
// "username", "img" (the head number as text, or the address of an uploaded picture) and,
// for Facebook players, "facebookID" as text.

#include "server/protocol/JsonAnswer.h"
#include "server/store/Store.h"

#include <string>

namespace gameserver {

// The address the game downloads the player's uploaded picture from; the version makes a
// new upload a new address.
std::string pictureAddress(const std::string& siteAddress, const PlayerRecord& player);

// Writes the members above into the object being written.
void writePlayerMembers(JsonAnswer::Writer& json, const PlayerRecord& player,
                        const std::string& siteAddress);

} // namespace gameserver
