/*
 * Logs a player in by making a token, storing only its digestText under the player's uid and
 * handing the token itself back in the reply beside the JSON body.
 */
#include "server/actions/LoginReply.h"

#include "server/actions/PlayerJson.h"
#include "server/session/SessionToken.h"

namespace gameserver {

ActionReply loginReply(const PlayerRecord& player, const ActionCall& call, ActionContext& context) {
    std::string token = newSessionToken();
    // Stored before the answer is built, so no client gets a token the store lacks.
    if (token.empty() || !context.store.saveSession(player.uid, digestText(token)))
        return errorReply(ErrorCode::ServerFault);
    JsonAnswer answer;
    auto& json = answer.json();
    json.Key("status");
    json.StartObject();
    writePlayerMembers(json, player, call.siteAddress);
    if (!player.email.empty()) {
        writeMember(json, "email", player.email);
    }
    json.EndObject();
    ActionReply reply;
    reply.body = answer.text();
    reply.sessionToken = std::move(token);
    return reply;
}

} // namespace gameserver
