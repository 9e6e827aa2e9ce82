/*
 * Answers with the session player's endless record for one mode, after checking product code, mode
 * and session in that order.
 */
#include "server/actions/EndlessScore.h"

#include "server/actions/ActionChecks.h"
#include "server/protocol/JsonAnswer.h"
#include "server/store/Store.h"

namespace gameserver {

ActionReply handleEndlessScore(const ActionCall& call, ActionContext& context) {
    if (ErrorCode product = checkProductCode(call, context); product != ErrorCode::Ok)
        return errorReply(product);
    // A missing mode, 0 or 1001 is a bad request, found before the session is looked up.
    auto modal = call.fields.integer("modal", 1, 1000);
    if (!modal) return errorReply(ErrorCode::BadRequest);
    // The uid comes from the session, not from a field, so a request reads only its own player's
    // record.
    SessionOwner player = sessionUid(call, context);
    if (player.lookup != Lookup::Found) return errorReply(sessionError(player.lookup));
    // A store that cannot answer is "try later", never a best of zero the game would show.
    const std::optional<EndlessRecord> record = context.store.endlessScore(player.uid, static_cast<int>(*modal));
    // Empty means the read failed; a player without a result still has a record, of zeros.
    if (!record) return errorReply(ErrorCode::ServerFault);

    JsonAnswer answer;
    auto& json = answer.json();
    json.Key("status");
    json.StartObject();
    writeMember(json, "modal", *modal);
    writeMember(json, "level", record->level);
    writeMember(json, "score", record->score);
    json.EndObject();
    return {ErrorCode::Ok, answer.text(), {}};
}

} // namespace gameserver
