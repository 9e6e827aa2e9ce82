#include "server/rank/RedisRankIndex.h"

#include "engine/base/Log.h"

#include <hiredis/hiredis.h>

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace gameserver {

namespace {

// KEYS[1] board set, KEYS[2] uid -> member hash; ARGV uid, score, member. Keeps the better:
// the higher score, or at an equal score the earlier stamp (the larger inverted member).
const char* const kOfferScript = R"lua(
local old = redis.call('HGET', KEYS[2], ARGV[1])
if old then
  local held = tonumber(redis.call('ZSCORE', KEYS[1], old))
  local offered = tonumber(ARGV[2])
  if held ~= nil then
    if held > offered then return 0 end
    if held == offered and old >= ARGV[3] then return 0 end
  end
  redis.call('ZREM', KEYS[1], old)
end
redis.call('ZADD', KEYS[1], ARGV[2], ARGV[3])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[3])
return 1
)lua";

// KEYS[1] board set, KEYS[2] uid -> member hash; ARGV uid. The player's 0-based place from the
// top and best score (as Redis writes it), or nothing: one round trip for a player's rank.
const char* const kStandingScript = R"lua(
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then return {} end
local place = redis.call('ZREVRANK', KEYS[1], member)
local score = redis.call('ZSCORE', KEYS[1], member)
if not place or not score then return {} end
return {place, score}
)lua";

// The stamp inverted and padded to 19 digits, then the uid: members of equal scores sort by
// stamp, the earliest last, so a descending walk meets it first.
std::string memberOf(int uid, std::int64_t stamp) {
    char text[48];
    const std::int64_t inverted = INT64_MAX - (stamp < 0 ? 0 : stamp);
    std::snprintf(text, sizeof text, "%019" PRId64 ":%d", inverted, uid);
    return text;
}

int uidOfMember(const char* member, size_t length) {
    const std::string text(member, length);
    const size_t colon = text.find(':');
    return colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
}

struct ReplyDeleter {
    void operator()(redisReply* reply) const {
        if (reply != nullptr) freeReplyObject(reply);
    }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

} // namespace

bool parseRedisUrl(const std::string& url, RedisAddress& out) {
    const std::string scheme = "redis://";
    if (url.rfind(scheme, 0) != 0) return false;
    std::string rest = url.substr(scheme.size());
    RedisAddress address;
    const size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        address.prefix = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
    }
    const size_t colon = rest.rfind(':');
    if (colon != std::string::npos) {
        char* end = nullptr;
        const long port = std::strtol(rest.c_str() + colon + 1, &end, 10);
        if (end == rest.c_str() + colon + 1 || *end != '\0' || port < 1 || port > 65535) return false;
        address.port = static_cast<int>(port);
        rest = rest.substr(0, colon);
    }
    if (!rest.empty()) address.host = rest;
    out = address;
    return true;
}

class RedisRankIndex::Connection {
public:
    explicit Connection(const RedisAddress& address) : address_(address) { connect(); }
    ~Connection() {
        if (context_ != nullptr) redisFree(context_);
    }
    bool ok() const { return context_ != nullptr && context_->err == 0; }

    // One command; a broken connection is made again once before the command fails.
    Reply command(const std::vector<std::string>& words) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!ok()) connect();
            if (!ok()) break;
            Reply reply = send(words);
            if (reply) return reply;
        }
        engine::log("ranks: Redis at %s:%d did not answer %s", address_.host.c_str(), address_.port,
                    words.empty() ? "" : words[0].c_str());
        return nullptr;
    }
    // Commands sent together, answers read after; false when any failed.
    bool pipeline(const std::vector<std::vector<std::string>>& commands) {
        if (!ok()) connect();
        if (!ok()) return false;
        for (const auto& words : commands) append(words);
        bool allOk = true;
        for (size_t i = 0; i < commands.size(); ++i) {
            void* raw = nullptr;
            if (redisGetReply(context_, &raw) != REDIS_OK) return false;
            Reply reply(static_cast<redisReply*>(raw));
            if (reply->type == REDIS_REPLY_ERROR) allOk = false;
        }
        return allOk;
    }
    std::string offerScriptSha;
    std::string standingScriptSha;

private:
    void connect() {
        if (context_ != nullptr) redisFree(context_);
        const timeval timeout{2, 0};
        context_ = redisConnectWithTimeout(address_.host.c_str(), address_.port, timeout);
        if (context_ != nullptr && context_->err == 0) {
            redisSetTimeout(context_, timeout);
            Reply offer = send({"SCRIPT", "LOAD", kOfferScript});
            if (offer && offer->type == REDIS_REPLY_STRING) offerScriptSha.assign(offer->str, offer->len);
            Reply standing = send({"SCRIPT", "LOAD", kStandingScript});
            if (standing && standing->type == REDIS_REPLY_STRING) standingScriptSha.assign(standing->str, standing->len);
        }
    }
    void append(const std::vector<std::string>& words) {
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const std::string& word : words) {
            argv.push_back(word.data());
            lengths.push_back(word.size());
        }
        redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
    }
    Reply send(const std::vector<std::string>& words) {
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const std::string& word : words) {
            argv.push_back(word.data());
            lengths.push_back(word.size());
        }
        Reply reply(static_cast<redisReply*>(
            redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data())));
        if (reply && reply->type == REDIS_REPLY_ERROR) {
            engine::log("ranks: Redis refused %s: %s", words[0].c_str(), reply->str);
        }
        return reply;
    }

    RedisAddress address_;
    redisContext* context_ = nullptr;
};

std::unique_ptr<RedisRankIndex> RedisRankIndex::open(const RedisAddress& address, int connections) {
    std::unique_ptr<RedisRankIndex> index(new RedisRankIndex(address));
    for (int i = 0; i < std::max(connections, 1); ++i) {
        auto connection = std::make_unique<Connection>(address);
        if (!connection->ok() || connection->offerScriptSha.empty() || connection->standingScriptSha.empty()) {
            engine::log("ranks: cannot reach Redis at %s:%d", address.host.c_str(), address.port);
            return nullptr;
        }
        index->idle_.push_back(std::move(connection));
    }
    return index;
}

RedisRankIndex::RedisRankIndex(RedisAddress address) : address_(std::move(address)) {}

RedisRankIndex::~RedisRankIndex() = default;

std::unique_ptr<RedisRankIndex::Connection> RedisRankIndex::take() const {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty(); });
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return connection;
}

void RedisRankIndex::giveBack(std::unique_ptr<Connection> connection) const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    freed_.notify_one();
}

std::string RedisRankIndex::boardKey(int board) const { return address_.prefix + "board:" + std::to_string(board); }
std::string RedisRankIndex::memberKey(int board) const { return address_.prefix + "member:" + std::to_string(board); }

void RedisRankIndex::offer(int board, int uid, std::int64_t score, std::int64_t stamp) {
    if (board < 1 || board > kBoardCount) return;
    auto connection = take();
    connection->command({"EVALSHA", connection->offerScriptSha, "2", boardKey(board), memberKey(board),
                         std::to_string(uid), std::to_string(score), memberOf(uid, stamp)});
    giveBack(std::move(connection));
}

RankStanding RedisRankIndex::standingOf(int board, int uid) const {
    RankStanding standing;
    if (board < 1 || board > kBoardCount) return standing;
    auto connection = take();
    Reply found = connection->command(
        {"EVALSHA", connection->standingScriptSha, "2", boardKey(board), memberKey(board), std::to_string(uid)});
    if (found && found->type == REDIS_REPLY_ARRAY && found->elements == 2 &&
        found->element[0]->type == REDIS_REPLY_INTEGER && found->element[1]->type == REDIS_REPLY_STRING) {
        standing.rank = found->element[0]->integer + 1;
        standing.score = std::strtoll(found->element[1]->str, nullptr, 10);
    }
    giveBack(std::move(connection));
    return standing;
}

std::vector<RankEntry> RedisRankIndex::page(int board, std::int64_t first, int count) const {
    std::vector<RankEntry> entries;
    if (board < 1 || board > kBoardCount || first < 0 || count <= 0) return entries;
    auto connection = take();
    Reply range = connection->command({"ZREVRANGE", boardKey(board), std::to_string(first),
                                       std::to_string(first + count - 1), "WITHSCORES"});
    if (range && range->type == REDIS_REPLY_ARRAY) {
        for (size_t i = 0; i + 1 < range->elements; i += 2) {
            const redisReply* member = range->element[i];
            const redisReply* score = range->element[i + 1];
            entries.push_back({uidOfMember(member->str, member->len), std::strtoll(score->str, nullptr, 10)});
        }
    }
    giveBack(std::move(connection));
    return entries;
}

std::int64_t RedisRankIndex::size(int board) const {
    if (board < 1 || board > kBoardCount) return 0;
    auto connection = take();
    Reply count = connection->command({"ZCARD", boardKey(board)});
    giveBack(std::move(connection));
    return count && count->type == REDIS_REPLY_INTEGER ? count->integer : 0;
}

bool RedisRankIndex::isFilled() const {
    auto connection = take();
    Reply filled = connection->command({"EXISTS", address_.prefix + "filled"});
    giveBack(std::move(connection));
    return filled && filled->type == REDIS_REPLY_INTEGER && filled->integer == 1;
}

bool RedisRankIndex::refillFrom(
    const std::function<bool(const std::function<void(int, int, std::int64_t, std::int64_t)>&)>& scores) {
    auto connection = take();
    std::vector<std::vector<std::string>> batch;
    bool ok = true;
    const auto flush = [&] {
        if (!batch.empty() && !connection->pipeline(batch)) ok = false;
        batch.clear();
    };
    const bool read = scores([&](int board, int uid, std::int64_t score, std::int64_t stamp) {
        if (board < 1 || board > kBoardCount) return;
        batch.push_back({"EVALSHA", connection->offerScriptSha, "2", boardKey(board), memberKey(board),
                         std::to_string(uid), std::to_string(score), memberOf(uid, stamp)});
        if (batch.size() >= 10000) flush();
    });
    flush();
    if (read && ok) connection->command({"SET", address_.prefix + "filled", "1"});
    giveBack(std::move(connection));
    return read && ok;
}

} // namespace gameserver

namespace gameserver {

bool RedisRankIndex::reachable() const {
    auto connection = take();
    Reply pong = connection->command({"PING"});
    giveBack(std::move(connection));
    return pong && pong->type == REDIS_REPLY_STATUS;
}

} // namespace gameserver
