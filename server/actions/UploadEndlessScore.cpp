/*
 * Takes an endless-mode result through product code, field and session checks, then leaves the
 * comparison with the kept result to the store. The rank index has no part in it.
 */
#include "server/actions/UploadEndlessScore.h"

#include "server/actions/ActionChecks.h"
#include "server/protocol/JsonAnswer.h"
#include "server/store/Store.h"

#include <climits>

namespace gameserver {

ActionReply handleUploadEndlessScore(const ActionCall& call, ActionContext& context) {
    if (ErrorCode product = checkProductCode(call, context); product != ErrorCode::Ok)
        return errorReply(product);
    auto uid = call.fields.integer("uuid", INT_MIN, INT_MAX);
    auto modal = call.fields.integer("modal", 1, 1000);
    auto level = call.fields.integer("level", 0, INT_MAX);
    auto score = call.fields.integer("score", 0, INT_MAX);
    // Tests whether each field was read, not its value, so level 0 and score 0 pass.
    if (!uid || !modal || !level || !score) return errorReply(ErrorCode::BadRequest);
    int player = static_cast<int>(*uid);
    if (ErrorCode session = checkSessionOf(player, call, context); session != ErrorCode::Ok)
        return errorReply(session);
    if (!context.store.offerEndlessScore(player, static_cast<int>(*modal), static_cast<int>(*level),
                                         *score))
        return errorReply(ErrorCode::ServerFault);
    // The body says Ok without telling whether this result replaced the kept one.
    return {ErrorCode::Ok, JsonAnswer::error(ErrorCode::Ok), {}};
}

} // namespace gameserver
