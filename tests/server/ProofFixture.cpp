#include "ProofFixture.h"

#include "server/verify/ReplayDigest.h"
#include "server/verify/CheckerJudge.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace servertest {

std::string storedReplayText() {
    std::ifstream file(GAME_STORED_REPLAY, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

gameserver::ReplayJudgeFactory gameChecker(long maxFrames) {
    return gameserver::checkerJudgeFactory(GAME_TEST_RESOURCES_DIR, maxFrames);
}

void ProofFixture::configure(gameserver::ServerConfig& config) {
    config.settings.verifyScores = verifyScores_;
    config.judgeFactory = judge();
    config.verifyHere = static_cast<bool>(config.judgeFactory);
    config.verifyWorker.idleWait = std::chrono::milliseconds(20);
}

std::optional<gameserver::ProofRecord> ProofFixture::recordOf(const std::string& replayText) {
    return server().proofs().record(gameserver::replayDigest(replayText));
}

std::optional<gameserver::ProofRecord> ProofFixture::verdictOf(const std::string& replayText) {
    std::optional<gameserver::ProofRecord> found;
    waitUntil([&] {
        found = recordOf(replayText);
        return found && found->state != gameserver::ProofState::Pending;
    });
    return found;
}

int ProofFixture::playerWithProof(const std::string& device, long long score, const std::string& replayText,
                                  int* proofCode) {
    auto phone = client(device);
    const int uid = phone->newGuest("P" + device);
    if (uid == 0 || phone->uploadScore(uid, 1, score).errcode() != 0) return 0;
    const int code = phone->uploadProof(uid, 1, score, zlibCompressed(replayText)).errcode();
    if (proofCode != nullptr) *proofCode = code;
    return uid;
}

} // namespace servertest
