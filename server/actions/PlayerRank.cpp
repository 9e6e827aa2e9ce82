#include "server/actions/PlayerRank.h"

#include "server/actions/ActionChecks.h"
#include "server/protocol/JsonAnswer.h"
#include "server/rank/RankIndex.h"
#include "server/store/Store.h"

#include <climits>

namespace gameserver {

ActionReply handlePlayerRank(const ActionCall& call, ActionContext& context) {
    if (ErrorCode product = checkProductCode(call, context); product != ErrorCode::Ok)
        return errorReply(product);
    auto modal = call.fields.integer("modal", 0, INT_MAX);
    auto uid = call.fields.integer("uuid", INT_MIN, INT_MAX);
    if (!modal || !uid) return errorReply(ErrorCode::BadRequest);
    if (*modal != 0) return errorReply(ErrorCode::Unsupported); // endless boards are not kept
    auto level = call.fields.integer("level", 1, kBoardCount);
    if (!level) return errorReply(ErrorCode::BadRequest);

    int board = static_cast<int>(*level);
    int player = static_cast<int>(*uid);
    auto standing = context.ranks.standingOf(board, player);
    if (!standing) return errorReply(ErrorCode::ServerFault);
    // With verification on the boards hold verified scores: a higher claimed best of the
    // player's own is still being verified (or was refused), and the game shows it as pending.
    bool pending = false;
    if (context.settings.verifyScores) {
        auto claimed = context.store.levelScores(player, board);
        if (!claimed) return errorReply(ErrorCode::ServerFault);
        pending = claimed->back() > standing->score;
    }
    JsonAnswer answer;
    auto& json = answer.json();
    json.Key("status");
    json.StartObject();
    writeMember(json, "uuid", player);
    writeMember(json, "level", board);
    writeMember(json, "sort", standing->rank);
    writeMember(json, "score", standing->score);
    if (pending) {
        json.Key("pending");
        json.Bool(true);
    }
    json.EndObject();
    return {ErrorCode::Ok, answer.text(), {}};
}

} // namespace gameserver
