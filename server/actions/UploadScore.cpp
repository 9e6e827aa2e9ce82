#include "server/actions/UploadScore.h"

#include "server/actions/ActionChecks.h"
#include "server/protocol/JsonAnswer.h"
#include "server/rank/RankIndex.h"
#include "server/session/SessionToken.h"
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
    if (call.sessionToken.empty()) return errorReply(ErrorCode::NoSession);

    // The session check and the offer are one transaction: one commit per upload.
    SessionScoreOffer offer =
        context.store.offerLevelScoreInSession(digestText(call.sessionToken), player, static_cast<int>(*level), *score);
    if (offer.session != Lookup::Found) return errorReply(sessionError(offer.session));
    const BestScore& best = offer.best;
    // Offered after the commit; the index keeps the better of its offers, so the order in
    // which concurrent uploads reach it does not matter, and the held best is offered again
    // even when this upload did not beat it (a retry after a failed offer mends the board).
    // With verification on, the boards take a score only once its replay is verified: the
    // rank answered is that of the verified best.
    auto standing = context.settings.verifyScores
                        ? context.ranks.standingOf(static_cast<int>(*level), player)
                        : context.ranks.offerAndStanding(static_cast<int>(*level), player, best.score, best.stamp);
    // The score is kept; the rank cannot be told now. The game sends its best again later.
    if (!standing) return errorReply(ErrorCode::ServerFault);

    JsonAnswer answer;
    auto& json = answer.json();
    json.Key("status");
    json.StartObject();
    writeMember(json, "level", *level);
    writeMember(json, "score", best.score);
    writeMember(json, "sort", standing->rank);
    json.EndObject();
    return {ErrorCode::Ok, answer.text(), {}};
}

} // namespace gameserver
