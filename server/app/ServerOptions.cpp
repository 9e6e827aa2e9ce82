/*
 * Turns the command line into a ServerConfig, starting from the executable's own defaults. The
 * arguments are read as pairs of option and value: text and on/off options are matched by name in
 * a chain of comparisons, and whatever is left is looked up in a table of numeric options that
 * holds each one's range and setter. The first bad argument ends the parse with a message on
 * stderr and no config, so a caller never gets a half-read one.
 */
#include "server/app/ServerOptions.h"

#include "server/protocol/FormBody.h"

#include <cstdio>
#include <string_view>

namespace gameserver {

namespace {

// One numeric option. Both bounds are inclusive, and apply is a plain function pointer, so the
// table's lambdas must not capture anything. A new numeric option needs only a table entry and a
// line in the usage text.
struct NumberOption {
    std::string_view name;
    std::int64_t minimum;
    std::int64_t maximum;
    void (*apply)(ServerConfig&, std::int64_t);
};

// Takes the count in milliseconds. An option given in seconds must be scaled by its table entry
// first: --replay-sweep-interval 30 is passed on as 30000.
template <typename Rep>
void setMilliseconds(std::chrono::milliseconds& target, Rep value) {
    target = std::chrono::milliseconds(value);
}

// Every option that takes a number, with its range.
const NumberOption kNumberOptions[] = {
    {"--port", 0, 65535, [](ServerConfig& c, std::int64_t v) { c.port = static_cast<int>(v); }},
    {"--admin-port", 0, 65535, [](ServerConfig& c, std::int64_t v) { c.adminPort = static_cast<int>(v); }},
    {"--threads", 1, 1024, [](ServerConfig& c, std::int64_t v) { c.threads = static_cast<int>(v); }},
    {"--io-threads", 1, 64, [](ServerConfig& c, std::int64_t v) { c.front.ioThreads = static_cast<int>(v); }},
    {"--commit-writers", 0, 64, [](ServerConfig& c, std::int64_t v) { c.commitWriters = static_cast<int>(v); }},
    {"--header-deadline", 1, 600'000,
     [](ServerConfig& c, std::int64_t v) { setMilliseconds(c.front.limits.headerDeadline, v); }},
    {"--body-deadline", 1, 600'000,
     [](ServerConfig& c, std::int64_t v) { setMilliseconds(c.front.limits.bodyDeadline, v); }},
    {"--idle-timeout", 1, 3'600'000,
     [](ServerConfig& c, std::int64_t v) { setMilliseconds(c.front.limits.idleTimeout, v); }},
    {"--drain-deadline", 0, 600'000,
     [](ServerConfig& c, std::int64_t v) { setMilliseconds(c.front.limits.drainDeadline, v); }},
    {"--max-connections", 1, 1'000'000,
     [](ServerConfig& c, std::int64_t v) { c.front.limits.connections = static_cast<std::size_t>(v); }},
    {"--max-connections-per-address", 1, 1'000'000,
     [](ServerConfig& c, std::int64_t v) { c.front.limits.connectionsPerAddress = static_cast<std::size_t>(v); }},
    {"--max-header-bytes", 256, 1024 * 1024,
     [](ServerConfig& c, std::int64_t v) { c.front.limits.headerBytes = static_cast<std::size_t>(v); }},
    {"--max-upload-bytes", 1024, 64 * 1024 * 1024,
     [](ServerConfig& c, std::int64_t v) { c.front.limits.uploadBodyBytes = static_cast<std::size_t>(v); }},
    {"--verify-max-frames", 1, 100'000'000, [](ServerConfig& c, std::int64_t v) { c.judgeMaxFrames = static_cast<long>(v); }},
    {"--verify-lease", 1, 86'400,
     [](ServerConfig& c, std::int64_t v) { c.verifyWorker.leaseSeconds = static_cast<int>(v); }},
    {"--keep-rejected-replays", 0, 87'600,
     [](ServerConfig& c, std::int64_t v) { c.replaySweep.keep.rejected = std::chrono::hours(v); }},
    {"--keep-outranked-replays", 0, 87'600,
     [](ServerConfig& c, std::int64_t v) { c.replaySweep.keep.outranked = std::chrono::hours(v); }},
    {"--replay-sweep-rows", 1, 100'000,
     [](ServerConfig& c, std::int64_t v) { c.replaySweep.rowsPerPass = static_cast<int>(v); }},
    {"--replay-sweep-interval", 1, 86'400,
     [](ServerConfig& c, std::int64_t v) { setMilliseconds(c.replaySweep.interval, v * 1000); }},
};

// "on" or "off"; nothing for anything else.
std::optional<bool> onOff(std::string_view value) {
    // The match is exact: "On", "1" or an empty value gives nothing, which the caller reports as
    // an error.
    if (value == "on") return true;
    if (value == "off") return false;
    return std::nullopt;
}

} // namespace

// Written by hand, not built from the option table, so an option added, renamed or removed in the
// parser has to be changed here too.
std::string serverUsage() {
    return "usage: stackfall-server [--address ADDR] [--port N] [--db FILE|postgresql://...]\n"
           "                        [--ranks redis://HOST:PORT[/PREFIX]] [--threads N] [--io-threads N]\n"
           "                        [--commit-writers N]\n"
           "                        [--product-code CODE] [--admin-address ADDR] [--admin-port N]\n"
           "                        [--access-log FILE] [--trusted-proxy ADDR]\n"
           "                        [--header-deadline MS] [--body-deadline MS] [--idle-timeout MS]\n"
           "                        [--drain-deadline MS] [--max-connections N]\n"
           "                        [--max-connections-per-address N] [--max-header-bytes N]\n"
           "                        [--max-upload-bytes N] [--rate-limit KIND.WHO=PER_MINUTE/BURST]...\n"
           "                        [--verify-scores on|off] [--verify-here on|off] [--assets DIR]\n"
           "                        [--verify-max-frames N] [--verify-lease S]\n"
           "                        [--sweep-replays on|off] [--keep-rejected-replays H]\n"
           "                        [--keep-outranked-replays H] [--replay-sweep-rows N]\n"
           "                        [--replay-sweep-interval S]\n";
}

std::optional<ServerConfig> parseServerOptions(int argc, const char* const argv[]) {
    ServerConfig config;
    // These differ from ServerConfig's own defaults, which suit a server opened inside another
    // program: there port 0 takes any free port and the database path is empty. Here an explicit
    // --port 0 still asks for a free port.
    config.port = 8410;
    config.databasePath = "stackfall.db";
    config.settings.verifyScores = true;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        // Every option takes a value, so a name in last place is an error, whether the name is
        // known or not.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "stackfall-server: %s needs a value\n%s", argv[i], serverUsage().c_str());
            return std::nullopt;
        }
        // Steps onto the value: from here on argv[i] is the value and argv[i - 1] the option,
        // which the messages below rely on. They print from argv because a string_view cannot be
        // passed to %s. The value is taken as it stands, even when it looks like another option.
        std::string_view value = argv[++i];
        bool known = true;
        if (option == "--address") {
            config.address = value;
        } else if (option == "--db") {
            config.databasePath = value;
        } else if (option == "--ranks") {
            config.ranksUrl = value;
        } else if (option == "--product-code") {
            config.settings.productCode = value;
        } else if (option == "--admin-address") {
            config.adminAddress = value;
        } else if (option == "--access-log") {
            config.front.accessLogPath = value;
        } else if (option == "--trusted-proxy") {
            config.front.limits.trustedProxy = value;
        } else if (option == "--assets") {
            config.judgeAssets = value;
        } else if (option == "--verify-scores" || option == "--verify-here" || option == "--sweep-replays") {
            auto on = onOff(value);
            if (!on) {
                std::fprintf(stderr, "stackfall-server: %s takes on or off\n", argv[i - 1]);
                return std::nullopt;
            }
            // verifyHere is an optional: setting it, even to off, overrides the choice
            // GameServer::open makes from the backend and verifyScores when it is unset.
            if (option == "--verify-scores")
                config.settings.verifyScores = *on;
            else if (option == "--verify-here")
                config.verifyHere = *on;
            else
                config.sweepReplays = *on;
        } else if (option == "--rate-limit") {
            // Each use is applied to the same settings, so the option may be repeated, one limit
            // at a time.
            if (!config.settings.rateLimits.apply(value)) {
                std::fprintf(stderr, "stackfall-server: bad rate limit %s\n", argv[i]);
                return std::nullopt;
            }
        } else {
            known = false;
        }
        if (known) continue;
        const NumberOption* number = nullptr;
        // Runs through the whole table without stopping at a match, so names must be unique; with
        // two equal ones the later entry would win.
        for (const NumberOption& candidate : kNumberOptions)
            if (candidate.name == option) number = &candidate;
        if (number == nullptr) {
            std::fprintf(stderr, "stackfall-server: unknown option %s\n%s", argv[i - 1], serverUsage().c_str());
            return std::nullopt;
        }
        // The range check must come before apply, whose casts to narrower types rely on it: --port
        // 65535 passes and fits an int, while 65536 is refused here and never reaches the cast.
        auto parsed = parseDecimal(value, number->minimum, number->maximum);
        if (!parsed) {
            std::fprintf(stderr, "stackfall-server: bad value %s for %s\n", argv[i], argv[i - 1]);
            return std::nullopt;
        }
        // Applied at once, so when an option is given twice the later value replaces the earlier:
        // --port 80 --port 90 leaves 90.
        number->apply(config, *parsed);
    }
    return config;
}

} // namespace gameserver
