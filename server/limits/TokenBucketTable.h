#pragma once
// Token buckets by key (a client address, a device, a player): each key may spend `burst`
// requests at once and earns `perSecond` back over time. The table holds at most `maxKeys`
// keys, so a flood of made-up keys costs bounded memory: when it is full the key used least
// recently is forgotten (a forgotten key starts again with a full bucket, which is what a new
// key gets anyway). Safe from any thread.

#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gameserver {

struct BucketRate {
    double perSecond = 1; // tokens earned back each second
    double burst = 10;    // the most a bucket holds, and what a new key starts with
    bool unlimited() const { return perSecond <= 0 && burst <= 0; }
};

class TokenBucketTable {
public:
    using Clock = std::chrono::steady_clock;

    TokenBucketTable(BucketRate rate, std::size_t maxKeys);
    TokenBucketTable(const TokenBucketTable&) = delete;
    TokenBucketTable& operator=(const TokenBucketTable&) = delete;

    // Takes one token of the key's bucket at that moment; false when it is empty (the request
    // is refused and spends nothing). Always true for an unlimited rate.
    bool take(std::string_view key, Clock::time_point now = Clock::now());

    // How many keys are held now (at most maxKeys).
    std::size_t keys() const;

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
        std::list<std::string>::iterator age; // place in the shard's use order
    };
    // The keys are spread over shards, each with its own lock, so that concurrent requests
    // for different keys rarely wait for each other.
    struct Shard {
        mutable std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
        std::list<std::string> byUse; // most recently used first
    };
    Shard& shardOf(std::string_view key);

    BucketRate rate_;
    std::size_t maxKeysPerShard_;
    std::vector<Shard> shards_;
};

} // namespace gameserver
