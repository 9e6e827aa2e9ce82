#include "server/verify/CheckerJudge.h"

#include "autoplay/ReplayCheck.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <mutex>

namespace gameserver {

namespace {

// True on a thread while it re-plays a game: what the game logs as it plays (its analytics
// calls, its scenes) is no news for the server's log, and a busy worker would drown it.
thread_local bool replaying = false;

// Installs, once per process, a sink that drops the lines of re-played games and passes
// every other line on as before.
void quietReplays() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        auto previous = std::make_shared<engine::LogSink>();
        *previous = engine::setLogSink([previous](std::string_view line) {
            if (replaying) return;
            if (*previous) {
                (*previous)(line);
            } else {
                std::fwrite(line.data(), 1, line.size(), stderr);
                std::fputc('\n', stderr);
            }
        });
    });
}

// Raised for the scope of one re-played game.
struct Replaying {
    Replaying() { replaying = true; }
    ~Replaying() { replaying = false; }
};

} // namespace

ReplayJudgeFactory checkerJudgeFactory(std::string assetsFolder, long maxFrames) {
    return [assetsFolder = std::move(assetsFolder), maxFrames]() -> ReplayJudge {
        quietReplays();
        auto checker = std::make_shared<ReplayChecker>(assetsFolder);
        if (checker->tablesHash().empty())
            engine::log("verify: the tables under %s cannot be read; every replay will be refused",
                        assetsFolder.c_str());
        ReplayCheckLimits limits;
        limits.maxFrames = maxFrames;
        return [checker, limits](const std::string& replayText, const ProofClaim& claim) {
            // Uploads carry scores up to INT_MAX; the game's scores are ints.
            const ReplayClaim asked{claim.level, static_cast<int>(std::clamp<std::int64_t>(claim.score, 0, INT_MAX))};
            ReplayVerdict found;
            {
                Replaying quiet;
                found = checker->check(replayText, asked, limits);
            }
            if (!found.detail.empty()) engine::log("verify: replay refused: %s", found.detail.c_str());
            return ProofVerdict{found.verified, found.reason, found.partedFrame};
        };
    };
}

} // namespace gameserver
