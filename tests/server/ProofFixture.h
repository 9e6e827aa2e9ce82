#pragma once
// A server with verified scores on, and what its tests share: replays compressed as the game
// sends them, the recorded bot game, and bounded waits for a proof's verdict.

#include "ServerFixture.h"
#include "ZlibText.h"

#include "server/verify/ProofQueue.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace servertest {

// The recorded bot game the replay tests keep, and the score it reaches.
std::string storedReplayText();
inline constexpr int kStoredReplayScore = GAME_STORED_REPLAY_SCORE;

// The text with its first `from` replaced by `to` (unchanged when it holds none).
std::string replacedOnce(std::string text, const std::string& from, const std::string& to);

// Waits until the condition holds, up to the bound; true when it did.
bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds bound = std::chrono::seconds(120));

class ProofFixture : public ServerFixture {
protected:
    // Verification on; a judge of the test's own (or the game's checker) in the server.
    void configure(gameserver::ServerConfig& config) override;
    // The judge the server's own worker uses; none: no worker in the server.
    virtual gameserver::ReplayJudgeFactory judge() { return {}; }
    // Off: the next start ranks every upload at once, as before verified scores.
    bool verifyScores_ = true;

    // The job of that replay text as it stands now.
    std::optional<gameserver::ProofRecord> recordOf(const std::string& replayText);
    // Waits (bounded) until the job of the replay has a verdict, and gives it.
    std::optional<gameserver::ProofRecord> verdictOf(const std::string& replayText);

    // A new guest with this best score uploaded on level 1 and then its proof: the uid, and
    // the proof upload's errcode in *proofCode.
    int playerWithProof(const std::string& device, long long score, const std::string& replayText,
                        int* proofCode = nullptr);
};

// The game's own checker on the build's resources.
gameserver::ReplayJudgeFactory gameChecker(long maxFrames);

} // namespace servertest
