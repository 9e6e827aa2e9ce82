#include "server/actions/PlayerJson.h"

namespace gameserver {

std::string pictureAddress(const std::string& siteAddress, const PlayerRecord& player) {
    return siteAddress + "/services/picture/" + std::to_string(player.uid) +
           "?v=" + std::to_string(player.pictureVersion);
}

void writePlayerMembers(JsonAnswer::Writer& json, const PlayerRecord& player,
                        const std::string& siteAddress) {
    json.Key("uuid");
    json.Int(player.uid);
    json.Key("utype");
    json.Int(static_cast<int>(player.type));
    json.Key("username");
    json.String(player.name.c_str(), static_cast<rapidjson::SizeType>(player.name.size()));
    json.Key("img");
    std::string img = player.pictureVersion > 0 ? pictureAddress(siteAddress, player)
                                                : std::to_string(player.head);
    json.String(img.c_str(), static_cast<rapidjson::SizeType>(img.size()));
    if (!player.facebookId.empty()) {
        json.Key("facebookID");
        json.String(player.facebookId.c_str(),
                    static_cast<rapidjson::SizeType>(player.facebookId.size()));
    }
}

} // namespace gameserver
