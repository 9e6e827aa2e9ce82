#include "server/actions/PlayerRank.h"

#include "server/actions/ActionChecks.h"
#include "server/protocol/JsonAnswer.h"
#include "server/rank/RankIndex.h"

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
    JsonAnswer answer;
    auto& json = answer.json();
    json.Key("status");
    json.StartObject();
    writeMember(json, "uuid", player);
    writeMember(json, "level", board);
    writeMember(json, "sort", standing->rank);
    writeMember(json, "score", standing->score);
    json.EndObject();
    return {ErrorCode::Ok, answer.text(), {}};
}

} // namespace gameserver
