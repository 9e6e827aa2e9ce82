/*
 * Keeps each key's bucket in one of several locked shards, picked by the key's hash. A shard pairs
 * a map for lookup with a list in order of use, and both must hold the same keys. Buckets are
 * refilled only when their key is next used, so no timer is needed.
 */
#include "server/limits/TokenBucketTable.h"

#include <algorithm>
#include <functional>

namespace gameserver {

namespace {
constexpr std::size_t kShards = 16;
} // namespace

// The limit is shared out over the shards, 65536 keys giving 4096 each, and is at least 1, so a
// full shard has a key to drop.
TokenBucketTable::TokenBucketTable(BucketRate rate, std::size_t maxKeys)
    : rate_(rate), maxKeysPerShard_(std::max<std::size_t>(1, (maxKeys + kShards - 1) / kShards)), shards_(kShards) {}

TokenBucketTable::Shard& TokenBucketTable::shardOf(std::string_view key) {
    return shards_[std::hash<std::string_view>{}(key) % shards_.size()];
}

bool TokenBucketTable::take(std::string_view key, Clock::time_point now) {
    if (rate_.unlimited()) return true;
    Shard& shard = shardOf(key);
    std::lock_guard lock(shard.mutex);
    auto held = shard.buckets.find(std::string(key));
    if (held == shard.buckets.end()) {
        if (shard.buckets.size() >= maxKeysPerShard_) {
            // The map entry goes first, because its key is read from the list node removed next.
            shard.buckets.erase(shard.byUse.back());
            shard.byUse.pop_back();
        }
        shard.byUse.emplace_front(key);
        held = shard.buckets.emplace(shard.byUse.front(), Bucket{rate_.burst, now, shard.byUse.begin()}).first;
    } else {
        // splice moves the node without invalidating the stored iterator.
        shard.byUse.splice(shard.byUse.begin(), shard.byUse, held->second.age);
        const double seconds = std::chrono::duration<double>(now - held->second.updated).count();
        // A thread may have read its clock before another updated this bucket; time never runs
        // backwards here.
        if (seconds > 0) {
            // At 0.1 a second, 30 seconds earn 3 tokens, capped at the burst.
            held->second.tokens = std::min(rate_.burst, held->second.tokens + seconds * rate_.perSecond);
            held->second.updated = now;
        }
    }
    if (held->second.tokens < 1) return false;
    held->second.tokens -= 1;
    return true;
}

std::size_t TokenBucketTable::keys() const {
    std::size_t count = 0;
    for (const Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        count += shard.buckets.size();
    }
    return count;
}

} // namespace gameserver
