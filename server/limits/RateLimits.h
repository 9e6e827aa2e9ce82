#pragma once
// How often one client address and one device may ask for the actions a flood would abuse:
// new accounts, logins, score uploads, picture uploads and feedback. Each kind has a token
// bucket per address and one per device (the device id of a login or feedback, the player of
// an upload). A request goes ahead only when both buckets have a token; a refusal is counted
// by kind and by which bucket refused. Safe from any thread.

#include "server/limits/TokenBucketTable.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace gameserver {

enum class RateClass : int { NewAccount,
                             Login,
                             Upload,
                             Picture,
                             Feedback };
inline constexpr std::size_t kRateClassCount = 5;

// "new-account", "login", "upload", "picture", "feedback": the names of settings and figures.
const char* rateClassName(RateClass kind);

struct RateLimitSettings {
    struct Limits {
        BucketRate perAddress;
        BucketRate perDevice;
    };
    // Per kind, in RateClass order. The address limits leave room for many phones behind one
    // address (a carrier's or a school's); the device limits are what one phone of the game
    // ever needs: a login per start, the answer of a login may send up to 250 level uploads.
    std::array<Limits, kRateClassCount> limits = {{
        {{0.1, 100}, {1.0 / 60, 10}},   // new accounts: 6 a minute per address, 1 a minute per device
        {{2, 120}, {0.1, 20}},          // logins
        {{50, 1000}, {10, 300}},        // score uploads
        {{0.5, 30}, {1.0 / 30, 10}},    // picture uploads
        {{1.0 / 6, 20}, {1.0 / 60, 5}}, // feedback
    }};
    // The most keys one table remembers (about 200 bytes each).
    std::size_t maxKeys = 65536;

    // Reads one setting "KIND.address=PER_MINUTE/BURST" or "KIND.device=PER_MINUTE/BURST"
    // ("0/0" for no limit); false (settings unchanged) when it does not read.
    bool apply(std::string_view setting);
    // No limit at all (benchmarks that measure the engines under the server).
    static RateLimitSettings none();
};

class RateLimits {
public:
    explicit RateLimits(const RateLimitSettings& settings);

    // True when a request of that kind from the address and the device may go ahead; an
    // empty address or device is not limited by that bucket.
    bool admit(RateClass kind, std::string_view address, std::string_view device);

    struct Refusals {
        std::array<std::uint64_t, kRateClassCount> byAddress{};
        std::array<std::uint64_t, kRateClassCount> byDevice{};
    };
    Refusals refusals() const;

private:
    struct Tables {
        std::unique_ptr<TokenBucketTable> byAddress;
        std::unique_ptr<TokenBucketTable> byDevice;
    };
    std::array<Tables, kRateClassCount> tables_;
    std::array<std::atomic<std::uint64_t>, kRateClassCount> refusedByAddress_{};
    std::array<std::atomic<std::uint64_t>, kRateClassCount> refusedByDevice_{};
};

} // namespace gameserver
