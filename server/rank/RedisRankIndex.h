#pragma once
// The rank boards in Redis sorted sets, so that several server processes share one order.
// Same contract as the in-process index: higher scores first, of two equal scores the one
// reached earlier first. Each board is a sorted set whose members carry the stamp (inverted,
// fixed width) before the uid, so Redis's order among equal scores is the stamp's; a hash
// beside it maps each uid to its member. An offer is one script run in Redis, so two processes
// offering for the same player cannot interleave.
//
// Redis is a copy: the store stays the record of truth. A server that starts on an empty Redis
// refills it from the store (refillFrom) before it answers. A copy found incomplete while
// serving (Redis restarted empty) refuses its reads until one process has refilled it, in the
// background, from the source given to setRefillSource. Failures are logged and answered as
// "cannot answer", never as an empty board. Safe from any thread.

#include "server/rank/RankIndex.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct redisContext;
struct redisReply;

namespace gameserver {

struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;
    std::string prefix = "stackfall:"; // every key starts with it
};

// Reads "redis://host:port[/prefix]"; nothing for anything else.
bool parseRedisUrl(const std::string& url, RedisAddress& out);

class RedisRankIndex : public RankIndex {
public:
    static std::unique_ptr<RedisRankIndex> open(const RedisAddress& address, int connections);
    ~RedisRankIndex() override;

    bool offer(int board, int uid, std::int64_t score, std::int64_t stamp) override;
    std::optional<RankStanding> offerAndStanding(int board, int uid, std::int64_t score,
                                                 std::int64_t stamp) override;
    std::optional<RankStanding> standingOf(int board, int uid) const override;
    std::optional<RankPage> page(int board, std::int64_t first, int count) const override;
    bool reachable() const override;

    // Every best score, handed one by one to the visitor; false when the read failed.
    using ScoreVisitor = std::function<void(int board, int uid, std::int64_t score, std::int64_t stamp)>;
    using ScoreSource = std::function<bool(const ScoreVisitor&)>;

    // True when this Redis already holds a complete copy (a refill finished on it).
    bool isFilled() const;
    // Offers every score the source hands over (in large pipelined batches), then marks the
    // copy complete. False when Redis or the source failed on the way.
    bool refillFrom(const ScoreSource& scores);
    // Where a refill while serving reads the scores (the store); none: no refill.
    void setRefillSource(ScoreSource source);

private:
    class Connection;
    explicit RedisRankIndex(RedisAddress address);
    std::unique_ptr<Connection> take() const;
    void giveBack(std::unique_ptr<Connection> connection) const;
    std::string boardKey(int board) const;
    std::string memberKey(int board) const;
    std::string filledKey() const;
    std::optional<RankStanding> readStanding(const redisReply* found) const;
    void refillInBackground() const;
    bool fill(const ScoreSource& scores) const;

    RedisAddress address_;
    mutable std::mutex mutex_;
    mutable std::condition_variable freed_;
    mutable std::vector<std::unique_ptr<Connection>> idle_;

    mutable std::mutex refillMutex_;
    ScoreSource refillSource_;
    mutable bool refilling_ = false;
    mutable std::thread refiller_;
};

} // namespace gameserver
