/*
 * Records a level score in the store first and in the rank index second, then answers with the
 * best score held and its rank. The store decides what the best is, and the index is given that
 * result, not the upload.
 */
#include "server/actions/UploadScore.h"

#include "server/actions/ActionChecks.h"
#include "server/protocol/JsonAnswer.h"
#include "server/rank/RankIndex.h"
#include "server/store/Store.h"

#include <climits>

namespace gameserver {

ActionReply handleUploadScore(const ActionCall& call, ActionContext& context) {
    if (ErrorCode product = checkProductCode(call, context); product != ErrorCode::Ok)
        return errorReply(product);
    auto uid = call.fields.integer("uuid", INT_MIN, INT_MAX);
    auto level = call.fields.integer("level", 1, kBoardCount);
    auto score = call.fields.integer("score", 0, INT_MAX);
    if (!uid || !level || !score) return errorReply(ErrorCode::BadRequest);
    int player = static_cast<int>(*uid);
    if (ErrorCode session = checkSessionOf(player, call, context); session != ErrorCode::Ok)
        return errorReply(session);

    // With 900 held and 700 uploaded, best->score is 900, and that is what the client is told.
    auto best = context.store.offerLevelScore(player, static_cast<int>(*level), *score);
    // Leaving here keeps the index from ranking a score that the store failed to keep.
    if (!best) return errorReply(ErrorCode::ServerFault);
    // Offered after the commit; the index keeps the better of its offers, so the order in
    // which concurrent uploads reach it does not matter.
    context.ranks.offer(static_cast<int>(*level), player, best->score, best->stamp);

    JsonAnswer answer;
    auto& json = answer.json();
    json.Key("status");
    json.StartObject();
    writeMember(json, "level", *level);
    writeMember(json, "score", best->score);
    // Read after the offer so that the rank takes this upload into account.
    writeMember(json, "sort", context.ranks.standingOf(static_cast<int>(*level), player).rank);
    json.EndObject();
    return {ErrorCode::Ok, answer.text(), {}};
}

} // namespace gameserver
