#include "server/rank/RedisRankIndex.h"

#include "engine/base/Log.h"

#include <hiredis/hiredis.h>

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace gameserver {

namespace {

// The offer: keeps the better of what a board holds for the uid and the offered member, the
// higher score, or at an equal score the earlier stamp (the larger inverted member).
constexpr const char* kOfferFunction = R"lua(
local function offer(board, members, uid, score, member)
  local old = redis.call('HGET', members, uid)
  if old then
    local held = tonumber(redis.call('ZSCORE', board, old))
    local offered = tonumber(score)
    if held ~= nil then
      if held > offered then return 0 end
      if held == offered and old >= member then return 0 end
    end
    redis.call('ZREM', board, old)
  end
  redis.call('ZADD', board, score, member)
  redis.call('HSET', members, uid, member)
  return 1
end
)lua";

// A player's 0-based place from the top and best score (as Redis writes it), or nothing.
constexpr const char* kStandingFunction = R"lua(
local function standing(board, members, uid)
  local member = redis.call('HGET', members, uid)
  if not member then return {} end
  local place = redis.call('ZREVRANK', board, member)
  local score = redis.call('ZSCORE', board, member)
  if not place or not score then return {} end
  return {place, score}
end
)lua";

// Answers from a copy that is not complete (a Redis restarted empty, not yet refilled) would
// be wrong ranks: such reads are refused with this error instead.
std::string refuseUnfilled(const char* filledKey) {
    return std::string("if redis.call('EXISTS', ") + filledKey +
           ") == 0 then return redis.error_reply('NOTFILLED') end\n";
}

// KEYS[1] board set, KEYS[2] uid -> member hash; ARGV uid, score, member. 1 when taken.
const std::string kOfferScript = std::string(kOfferFunction) + "return offer(KEYS[1], KEYS[2], ARGV[1], ARGV[2], ARGV[3])\n";

// KEYS as the offer and KEYS[3] the filled marker: the offer, then the standing after it, in
// one round trip. The offer is taken even by an incomplete copy (a refill keeps the better).
const std::string kOfferAndStandingScript = std::string(kOfferFunction) + kStandingFunction +
                                            "offer(KEYS[1], KEYS[2], ARGV[1], ARGV[2], ARGV[3])\n" +
                                            refuseUnfilled("KEYS[3]") + "return standing(KEYS[1], KEYS[2], ARGV[1])\n";

// KEYS[1] board set, KEYS[2] uid -> member hash, KEYS[3] filled marker; ARGV uid.
const std::string kStandingScript =
    std::string(kStandingFunction) + refuseUnfilled("KEYS[3]") + "return standing(KEYS[1], KEYS[2], ARGV[1])\n";

// KEYS[1] board set, KEYS[2] filled marker; ARGV first and last place: the board's size and
// its members with their scores, best first, in one round trip.
const std::string kPageScript =
    refuseUnfilled("KEYS[2]") +
    "return {redis.call('ZCARD', KEYS[1]), redis.call('ZREVRANGE', KEYS[1], ARGV[1], ARGV[2], 'WITHSCORES')}\n";

// The stamp inverted and padded to 19 digits, then the uid: members of equal scores sort by
// stamp, the earliest last, so a descending walk meets it first.
std::string memberOf(int uid, std::int64_t stamp) {
    char text[48];
    // Stamp 5 gives 9223372036854775802 and stamp 9 gives 9223372036854775798, so the earlier
    // stamp is the larger text. The zero padding makes text order agree with number order;
    // negative stamps count as 0.
    const std::int64_t inverted = INT64_MAX - (stamp < 0 ? 0 : stamp);
    std::snprintf(text, sizeof text, "%019" PRId64 ":%d", inverted, uid);
    return text;
}

// Reads back the uid that memberOf put after the colon: "...:42" gives 42, and a member without a
// colon gives 0.
int uidOfMember(const char* member, size_t length) {
    const std::string text(member, length);
    const size_t colon = text.find(':');
    return colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
}

// The refusal of a script that found the copy incomplete.
// Redis 7 puts "ERR " before an error reply of one word, so the refusal is found with or
// without it.
bool isUnfilled(const redisReply* reply) {
    if (reply == nullptr || reply->type != REDIS_REPLY_ERROR) return false;
    std::string_view text(reply->str, reply->len);
    if (text.starts_with("ERR ")) text.remove_prefix(4);
    return text == "NOTFILLED";
}

bool isNoScript(const redisReply* reply) {
    return reply != nullptr && reply->type == REDIS_REPLY_ERROR && std::string_view(reply->str, reply->len).starts_with("NOSCRIPT");
}

// freeReplyObject also frees nested elements, so pointers into a reply are valid only while its
// Reply lives.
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
    // The prefix is cut off first, so a colon inside it is not taken for the one before the port.
    const size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        address.prefix = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
    }
    const size_t colon = rest.rfind(':');
    if (colon != std::string::npos) {
        char* end = nullptr;
        const long port = std::strtol(rest.c_str() + colon + 1, &end, 10);
        // Refuses a colon with no number after it, trailing text after the number, and ports
        // outside 1 to 65535.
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
            if (!scriptsOnServer_) loadScripts();
            Reply reply = send(words);
            // A Redis restarted (or still loading its data when this connection was made)
            // has not got the scripts: they are loaded again and the command sent once more.
            if (reply && isNoScript(reply.get()) && attempt == 0) {
                scriptsOnServer_ = false;
                continue;
            }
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
        if (!scriptsOnServer_) loadScripts();
        for (const auto& words : commands) append(words);
        bool allOk = true;
        for (size_t i = 0; i < commands.size(); ++i) {
            void* raw = nullptr;
            if (redisGetReply(context_, &raw) != REDIS_OK) return false;
            Reply reply(static_cast<redisReply*>(raw));
            if (reply->type == REDIS_REPLY_ERROR) allOk = false;
            if (isNoScript(reply.get())) scriptsOnServer_ = false;
        }
        return allOk;
    }
    // The scripts' digests, loaded with each connection (a restarted Redis has forgotten
    // them). A digest names the script's text, so once known it stays right; a load that
    // failed (a Redis still loading its data answers so) is tried again before the next command.
    std::string offerScriptSha;
    std::string offerAndStandingScriptSha;
    std::string standingScriptSha;
    std::string pageScriptSha;
    bool scriptsLoaded() const { return scriptsOnServer_; }

private:
    void connect() {
        if (context_ != nullptr) redisFree(context_);
        const timeval timeout{2, 0};
        context_ = redisConnectWithTimeout(address_.host.c_str(), address_.port, timeout);
        if (context_ != nullptr && context_->err == 0) {
            redisSetTimeout(context_, timeout);
            loadScripts();
        }
    }
    void loadScripts() {
        bool loaded = load(kOfferScript, offerScriptSha);
        loaded = load(kOfferAndStandingScript, offerAndStandingScriptSha) && loaded;
        loaded = load(kStandingScript, standingScriptSha) && loaded;
        loaded = load(kPageScript, pageScriptSha) && loaded;
        scriptsOnServer_ = loaded;
    }
    bool load(const std::string& script, std::string& sha) {
        Reply loaded = send({"SCRIPT", "LOAD", script});
        if (!loaded || loaded->type != REDIS_REPLY_STRING) return false;
        sha.assign(loaded->str, loaded->len);
        return true;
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
        if (reply && reply->type == REDIS_REPLY_ERROR && !isUnfilled(reply.get())) {
            engine::log("ranks: Redis refused %s: %s", words[0].c_str(), reply->str);
        }
        return reply;
    }

    RedisAddress address_;
    redisContext* context_ = nullptr;
    bool scriptsOnServer_ = false;
};

std::unique_ptr<RedisRankIndex> RedisRankIndex::open(const RedisAddress& address, int connections) {
    std::unique_ptr<RedisRankIndex> index(new RedisRankIndex(address));
    for (int i = 0; i < std::max(connections, 1); ++i) {
        auto connection = std::make_unique<Connection>(address);
        if (!connection->ok() || !connection->scriptsLoaded()) {
            engine::log("ranks: cannot reach Redis at %s:%d", address.host.c_str(), address.port);
            return nullptr;
        }
        index->idle_.push_back(std::move(connection));
    }
    return index;
}

RedisRankIndex::RedisRankIndex(RedisAddress address) : address_(std::move(address)) {}

RedisRankIndex::~RedisRankIndex() {
    std::thread refiller;
    {
        std::lock_guard<std::mutex> lock(refillMutex_);
        refiller = std::move(refiller_);
    }
    if (refiller.joinable()) refiller.join();
}

void RedisRankIndex::setRefillSource(ScoreSource source) {
    std::lock_guard<std::mutex> lock(refillMutex_);
    refillSource_ = std::move(source);
}

void RedisRankIndex::refillInBackground() const {
    std::lock_guard<std::mutex> lock(refillMutex_);
    if (refilling_ || !refillSource_) return;
    // A refill that ended has left its thread finished: collect it before starting another.
    if (refiller_.joinable()) refiller_.join();
    refilling_ = true;
    refiller_ = std::thread([this, source = refillSource_] {
        // Several processes may find the copy incomplete at once; one of them refills it.
        const std::string lockKey = address_.prefix + "refilling";
        auto connection = take();
        Reply claimed = connection->command({"SET", lockKey, "1", "NX", "PX", "60000"});
        giveBack(std::move(connection));
        if (claimed && claimed->type == REDIS_REPLY_STATUS) {
            engine::log("ranks: the boards in Redis are incomplete (Redis restarted empty?); refilling them");
            const bool filled = fill(source);
            engine::log(filled ? "ranks: boards refilled" : "ranks: the refill failed; the next read tries again");
            auto release = take();
            release->command({"DEL", lockKey});
            giveBack(std::move(release));
        }
        std::lock_guard<std::mutex> done(refillMutex_);
        refilling_ = false;
    });
}

// Waits without a time limit until a connection is idle. The caller must hand it back and must not
// take a second one meanwhile: with a pool of one, that would wait forever.
std::unique_ptr<RedisRankIndex::Connection> RedisRankIndex::take() const {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty(); });
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return connection;
}

// Broken connections go back as well, since their next command reconnects them.
void RedisRankIndex::giveBack(std::unique_ptr<Connection> connection) const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    // Notifying after the lock is released lets the woken thread take the mutex at once.
    freed_.notify_one();
}

// The configured prefix starts each key, so indexes with different prefixes can share one Redis.
std::string RedisRankIndex::boardKey(int board) const { return address_.prefix + "board:" + std::to_string(board); }
std::string RedisRankIndex::memberKey(int board) const { return address_.prefix + "member:" + std::to_string(board); }

bool RedisRankIndex::offer(int board, int uid, std::int64_t score, std::int64_t stamp) {
    if (board < 1 || board > kBoardCount) return true;
    auto connection = take();
    Reply taken = connection->command({"EVALSHA", connection->offerScriptSha, "2", boardKey(board), memberKey(board),
                                       std::to_string(uid), std::to_string(score), memberOf(uid, stamp)});
    giveBack(std::move(connection));
    return taken && taken->type == REDIS_REPLY_INTEGER;
}

std::optional<RankStanding> RedisRankIndex::readStanding(const redisReply* found) const {
    if (isUnfilled(found)) refillInBackground();
    if (found == nullptr || found->type != REDIS_REPLY_ARRAY) return std::nullopt;
    RankStanding standing;
    if (found->elements == 2 && found->element[0]->type == REDIS_REPLY_INTEGER &&
        found->element[1]->type == REDIS_REPLY_STRING) {
        standing.rank = found->element[0]->integer + 1;
        standing.score = std::strtoll(found->element[1]->str, nullptr, 10);
    }
    return standing;
}

std::optional<RankStanding> RedisRankIndex::offerAndStanding(int board, int uid, std::int64_t score,
                                                             std::int64_t stamp) {
    if (board < 1 || board > kBoardCount) return RankStanding{};
    auto connection = take();
    Reply found = connection->command({"EVALSHA", connection->offerAndStandingScriptSha, "3", boardKey(board),
                                       memberKey(board), filledKey(), std::to_string(uid), std::to_string(score),
                                       memberOf(uid, stamp)});
    giveBack(std::move(connection));
    return readStanding(found.get());
}

std::optional<RankStanding> RedisRankIndex::standingOf(int board, int uid) const {
    if (board < 1 || board > kBoardCount) return RankStanding{};
    auto connection = take();
    Reply found = connection->command({"EVALSHA", connection->standingScriptSha, "3", boardKey(board),
                                       memberKey(board), filledKey(), std::to_string(uid)});
    giveBack(std::move(connection));
    return readStanding(found.get());
}

std::optional<RankPage> RedisRankIndex::page(int board, std::int64_t first, int count) const {
    if (board < 1 || board > kBoardCount || first < 0 || count <= 0) return RankPage{};
    auto connection = take();
    Reply found = connection->command({"EVALSHA", connection->pageScriptSha, "2", boardKey(board), filledKey(),
                                       std::to_string(first), std::to_string(first + count - 1)});
    giveBack(std::move(connection));
    if (isUnfilled(found.get())) refillInBackground();
    if (!found || found->type != REDIS_REPLY_ARRAY || found->elements != 2 ||
        found->element[0]->type != REDIS_REPLY_INTEGER || found->element[1]->type != REDIS_REPLY_ARRAY)
        return std::nullopt;
    RankPage page;
    page.total = found->element[0]->integer;
    const redisReply* range = found->element[1];
    for (size_t i = 0; i + 1 < range->elements; i += 2) {
        const redisReply* member = range->element[i];
        const redisReply* score = range->element[i + 1];
        page.entries.push_back({uidOfMember(member->str, member->len), std::strtoll(score->str, nullptr, 10)});
    }
    return page;
}

std::string RedisRankIndex::filledKey() const { return address_.prefix + "filled"; }

bool RedisRankIndex::isFilled() const {
    auto connection = take();
    Reply filled = connection->command({"EXISTS", filledKey()});
    giveBack(std::move(connection));
    return filled && filled->type == REDIS_REPLY_INTEGER && filled->integer == 1;
}

bool RedisRankIndex::refillFrom(const ScoreSource& scores) { return fill(scores); }

bool RedisRankIndex::fill(const ScoreSource& scores) const {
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
    if (read && ok) connection->command({"SET", filledKey(), "1"});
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
