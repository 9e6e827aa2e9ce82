/*
 * Decides whether a request may go ahead by asking two token bucket tables, one keyed by address
 * and one by device, for its kind of action. Settings are adjusted first, through text, and the
 * constructor then builds the tables from them, so later changes to the settings do not reach a
 * running RateLimits. The kind's number indexes the names, limits, tables and refusal counters
 * alike.
 */
#include "server/limits/RateLimits.h"

#include <charconv>

namespace gameserver {

namespace {

// Must stay in RateClass order, since the enum value is the index.
constexpr const char* kNames[kRateClassCount] = {"new-account", "login", "upload", "picture", "feedback"};

// Accepts a number only when it fills the whole text: "12x" is refused, as are negative values and
// NaN, which fails the comparison with 0.
bool readNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

} // namespace

const char* rateClassName(RateClass kind) { return kNames[static_cast<std::size_t>(kind)]; }

bool RateLimitSettings::apply(std::string_view setting) {
    const std::size_t dot = setting.find('.');
    const std::size_t equals = setting.find('=');
    const std::size_t slash = setting.find('/');
    // The separators must come in this order: "login.address=120/20" splits into "login",
    // "address", 120 and 20.
    if (dot == std::string_view::npos || equals == std::string_view::npos || slash == std::string_view::npos ||
        !(dot < equals && equals < slash))
        return false;
    const std::string_view kind = setting.substr(0, dot);
    const std::string_view who = setting.substr(dot + 1, equals - dot - 1);
    double perMinute = 0;
    double burst = 0;
    // Both numbers are read before any limit is touched, so a bad setting changes nothing.
    if (!readNumber(setting.substr(equals + 1, slash - equals - 1), perMinute) ||
        !readNumber(setting.substr(slash + 1), burst))
        return false;
    for (std::size_t i = 0; i < kRateClassCount; ++i) {
        if (kind != kNames[i]) continue;
        // Settings are per minute, buckets per second: 120 becomes 2.
        BucketRate rate{perMinute / 60, burst};
        if (who == "address") {
            limits[i].perAddress = rate;
        } else if (who == "device") {
            limits[i].perDevice = rate;
        } else {
            return false;
        }
        return true;
    }
    return false;
}

RateLimitSettings RateLimitSettings::none() {
    RateLimitSettings settings;
    // Zero for both rate and burst is what BucketRate treats as unlimited.
    for (Limits& kind : settings.limits) kind = {{0, 0}, {0, 0}};
    return settings;
}

RateLimits::RateLimits(const RateLimitSettings& settings) {
    for (std::size_t i = 0; i < kRateClassCount; ++i) {
        tables_[i].byAddress = std::make_unique<TokenBucketTable>(settings.limits[i].perAddress, settings.maxKeys);
        tables_[i].byDevice = std::make_unique<TokenBucketTable>(settings.limits[i].perDevice, settings.maxKeys);
    }
}

bool RateLimits::admit(RateClass kind, std::string_view address, std::string_view device) {
    const std::size_t i = static_cast<std::size_t>(kind);
    // The address is asked first, so a request refused here takes no token from the device's
    // bucket.
    if (!address.empty() && !tables_[i].byAddress->take(address)) {
        refusedByAddress_[i].fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    if (!device.empty() && !tables_[i].byDevice->take(device)) {
        refusedByDevice_[i].fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    return true;
}

// Each counter is read on its own, so requests running meanwhile may show in some figures and not
// yet in others.
RateLimits::Refusals RateLimits::refusals() const {
    Refusals refusals;
    for (std::size_t i = 0; i < kRateClassCount; ++i) {
        refusals.byAddress[i] = refusedByAddress_[i].load(std::memory_order_relaxed);
        refusals.byDevice[i] = refusedByDevice_[i].load(std::memory_order_relaxed);
    }
    return refusals;
}

} // namespace gameserver
