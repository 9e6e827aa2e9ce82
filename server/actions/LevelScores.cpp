/*
 * Sends the session player's level scores as one JSON array.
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
    auto player = sessionUid(call, context);
    if (!player) return errorReply(ErrorCode::NoSession);

    JsonAnswer answer;
    auto& json = answer.json();
    json.Key("status");
    json.StartArray();
    // The numbers carry no level label, so their position is all that tells them apart; the
    // store's order must be kept. kBoardCount is passed to the store with the player's uid.
    for (std::int64_t score : context.store.levelScores(*player, kBoardCount))
        json.Int64(score);
    json.EndArray();
    return {ErrorCode::Ok, answer.text(), {}};
}

} // namespace gameserver
