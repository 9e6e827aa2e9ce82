/*
 * Answers with the session player's best scores as one bare array, read from the store in a single
 * call.
 */
#include "server/actions/LevelScores.h"

#include "server/actions/ActionChecks.h"
#include "server/protocol/JsonAnswer.h"
#include "server/rank/RankIndex.h"
#include "server/store/Store.h"

namespace gameserver {

ActionReply handleLevelScores(const ActionCall& call, ActionContext& context) {
    if (ErrorCode product = checkProductCode(call, context); product != ErrorCode::Ok)
        return errorReply(product);
    SessionOwner player = sessionUid(call, context);
    if (player.lookup != Lookup::Found) return errorReply(sessionError(player.lookup));
    // The list starts at level 1: handlePlayerRank asks for levels up to its board and takes the
    // last element.
    auto scores = context.store.levelScores(player.uid, kBoardCount);
    if (!scores) return errorReply(ErrorCode::ServerFault);

    JsonAnswer answer;
    auto& json = answer.json();
    json.Key("status");
    json.StartArray();
    // Position alone names the level, so zeros are written too; skipping one would shift every
    // later score.
    for (std::int64_t score : *scores)
        json.Int64(score);
    json.EndArray();
    return {ErrorCode::Ok, answer.text(), {}};
}

} // namespace gameserver
