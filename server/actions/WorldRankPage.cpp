/*
 * Answers one page of a level's board by joining two sources: the rank index gives the order,
 * scores and total, the store gives the player data. The uids of the page are looked up in one
 * store call, then the rows are written in the index's order. If either source fails, the whole
 * page is refused.
 */
#include "server/actions/WorldRankPage.h"

#include "server/actions/ActionChecks.h"
#include "server/actions/PlayerJson.h"
#include "server/protocol/JsonAnswer.h"
#include "server/rank/RankIndex.h"
#include "server/store/Store.h"

#include <climits>
#include <unordered_map>

namespace gameserver {

namespace {
constexpr int kMaxPageRows = 100;
// Bounds the offset computed below: the last page at 100 rows starts at 9,999,999,900, which needs
// the 64-bit type.
constexpr std::int64_t kMaxPage = 100000000;
} // namespace

ActionReply handleWorldRankPage(const ActionCall& call, ActionContext& context) {
    if (ErrorCode product = checkProductCode(call, context); product != ErrorCode::Ok)
        return errorReply(product);
    auto level = call.fields.integer("level", 1, kBoardCount);
    auto page = call.fields.integer("p", 1, kMaxPage);
    auto rows = call.fields.integer("max", 1, kMaxPageRows);
    if (!level || !page || !rows) return errorReply(ErrorCode::BadRequest);
    // "false" is the board with the highest score first, the one the game shows.
    std::string order = call.fields.text("scoreOrder").value_or("false");
    if (order == "true") return errorReply(ErrorCode::Unsupported);
    if (order != "false") return errorReply(ErrorCode::BadRequest);

    int board = static_cast<int>(*level);
    // Rows to skip: page 3 of 20 rows gives 40, so its ranks run from 41 to 60.
    std::int64_t first = (*page - 1) * *rows;
    auto slice = context.ranks.page(board, first, static_cast<int>(*rows));
    if (!slice) return errorReply(ErrorCode::ServerFault);
    const std::vector<RankEntry>& entries = slice->entries;
    std::int64_t total = slice->total;
    std::vector<int> uids;
    uids.reserve(entries.size());
    for (const RankEntry& entry : entries)
        uids.push_back(entry.uid);
    auto found = context.store.players(uids);
    if (!found) return errorReply(ErrorCode::ServerFault);
    // Keyed by uid so that the answer does not depend on the order in which the store returns the
    // players.
    std::unordered_map<int, PlayerRecord> players;
    for (PlayerRecord& player : *found) {
        int uid = player.uid;
        players.emplace(uid, std::move(player));
    }

    JsonAnswer answer;
    auto& json = answer.json();
    writeMember(json, "level", board);
    writeMember(json, "maxsort", total);
    json.Key("status");
    json.StartArray();
    std::int64_t rank = first;
    for (const RankEntry& entry : entries) {
        // Counted before the lookup, so a skipped player still uses up a rank: if the second of
        // three entries from rank 41 is gone, the page shows 41 and 43.
        ++rank;
        auto player = players.find(entry.uid);
        if (player == players.end()) continue; // ranked but gone from the store: not shown
        json.StartObject();
        writePlayerMembers(json, player->second, call.siteAddress);
        writeMember(json, "score", entry.score);
        writeMember(json, "sort", rank);
        json.EndObject();
    }
    json.EndArray();
    return {ErrorCode::Ok, answer.text(), {}};
}

} // namespace gameserver
