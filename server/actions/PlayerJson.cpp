/*
 * Writes a player's JSON members in one place, so that logins and rank pages describe a player
 * alike.
 */
#include "server/actions/PlayerJson.h"

namespace gameserver {

// For uid 7 and version 3 this adds /services/picture/7?v=3 to siteAddress.
std::string pictureAddress(const std::string& siteAddress, const PlayerRecord& player) {
    return siteAddress + "/services/picture/" + std::to_string(player.uid) +
           "?v=" + std::to_string(player.pictureVersion);
}

void writePlayerMembers(JsonAnswer::Writer& json, const PlayerRecord& player,
                        const std::string& siteAddress) {
    writeMember(json, "uuid", player.uid);
    writeMember(json, "utype", static_cast<int>(player.type));
    writeMember(json, "username", player.name);
    // Version 0 means no upload, so head 4 is written as the text "4".
    writeMember(json, "img",
                player.pictureVersion > 0 ? pictureAddress(siteAddress, player)
                                          : std::to_string(player.head));
    if (!player.facebookId.empty()) writeMember(json, "facebookID", player.facebookId);
}

} // namespace gameserver
