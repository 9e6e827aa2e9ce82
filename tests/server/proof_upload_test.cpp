// The proof upload (uploadproof.action): who may send one, what is refused before it is queued
// (each with its errcode), and a replay known by its text whoever sends it again. No worker
// runs here: every accepted proof stays pending.
#include "ProofFixture.h"

#include "server/session/SessionToken.h"

#include <random>

namespace servertest {
namespace {

using gameserver::ProofState;

// A class of its own rather than an alias, so ProofRateLimitTest below can derive from it and add
// a limit to the configuration.
class ProofUploadTest : public ProofFixture {};

TEST_F(ProofUploadTest, AnAcceptedProofIsPendingWithItsClaim) {
    const std::string replay = storedReplayText();
    // Starts at -1, which is not an errcode the test expects, so a helper that never wrote the
    // code cannot pass as an accepted upload.
    int code = -1;
    const int uid = playerWithProof("phone-1", kStoredReplayScore, replay, &code);
    ASSERT_GT(uid, 0);
    ASSERT_EQ(code, 0);
    auto rows = databaseRows("SELECT uid, level, score, state FROM proof_jobs");
    ASSERT_EQ(rows.size(), 1u);
    // The rows come back as text, so the numbers are compared as strings. The state is checked
    // twice: here as the stored number 0, and below as the enum value, looked up by the replay's
    // text.
    EXPECT_EQ(rows[0], (std::vector<std::string>{std::to_string(uid), "1", std::to_string(kStoredReplayScore), "0"}));
    auto record = recordOf(replay);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, ProofState::Pending);
}

TEST_F(ProofUploadTest, TheAnswerSaysPending) {
    auto phone = client("phone-1");
    const int uid = phone->newGuest("Ann");
    // One header line is enough here, because the upload does not judge whether the replay can be
    // played.
    HttpAnswer answer = phone->uploadProof(uid, 1, 10, zlibCompressed("stackfall-replay 1\n"));
    // The whole body is compared, so a renamed, added or reordered member fails the test even when
    // the errcode stays 0.
    EXPECT_EQ(answer.body, R"({"errcode":0,"status":{"state":"pending"}})");
}

TEST_F(ProofUploadTest, TheSameReplayIsKnownWhoeverSendsItAgain) {
    const std::string replay = storedReplayText();
    auto first = client("phone-1");
    const int uid = first->newGuest("First");
    ASSERT_EQ(first->uploadProof(uid, 1, kStoredReplayScore, zlibCompressed(replay)).errcode(), 0);
    // Again, compressed another way: the replay is known by its text, not by its bytes.
    EXPECT_EQ(first->uploadProof(uid, 1, kStoredReplayScore, zlibCompressed(replay, 9)).errcode(), 10);
    auto second = client("phone-2");
    const int other = second->newGuest("Copier");
    EXPECT_EQ(second->uploadProof(other, 1, kStoredReplayScore, zlibCompressed(replay)).errcode(), 10);
    // One row with the first player's uid: the refused repeats neither added a job nor moved the
    // held one to the second sender.
    EXPECT_EQ(databaseRows("SELECT uid FROM proof_jobs"), (std::vector<std::vector<std::string>>{{std::to_string(uid)}}));
}

TEST_F(ProofUploadTest, OnlyThePlayersOwnSessionMaySendItsProof) {
    auto owner = client("phone-1");
    const int uid = owner->newGuest("Owner");
    auto other = client("phone-2");
    ASSERT_GT(other->newGuest("Other"), 0);
    const std::string replay = zlibCompressed("stackfall-replay 1\n");
    // The form names the owner's uid while the session belongs to the other player, so the uid
    // alone must not be enough.
    EXPECT_EQ(other->uploadProof(uid, 1, 10, replay).errcode(), 6) << "another player's session";
    owner->forgetCookies();
    EXPECT_EQ(owner->uploadProof(uid, 1, 10, replay).errcode(), 6) << "no session";
    EXPECT_TRUE(databaseRows("SELECT id FROM proof_jobs").empty());
}

// Bytes that do not compress: a replay part this large stays over the cap compressed.
std::string noise(std::size_t size) {
    // The fixed seed gives the same bytes on each run. The generator yields 32-bit numbers, and
    // the cast keeps the low 8 bits of each.
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

TEST_F(ProofUploadTest, HostileAndBrokenBodiesAreRefusedBeforeTheyAreQueued) {
    auto phone = client("phone-1");
    const int uid = phone->newGuest("Eve");
    const std::string replay = zlibCompressed(storedReplayText());
    const std::string bomb = zlibCompressed(std::string(5 * 1024 * 1024, 'a'), 9); // a few KiB
    struct Case {
        const char* what;
        std::string replay;
        int errcode;
    };
    // Code 1 stands for bytes that are not exactly one whole zlib stream, code 7 for a size over a
    // cap. The noise was never compressed, yet 7 is expected for it, so its size has to count
    // before its format does.
    const Case cases[] = {
        {"not zlib", "stackfall-replay 1\nframes 10\n", 1},
        {"empty", "", 1},
        {"cut short", replay.substr(0, replay.size() / 2), 1},
        {"data after the stream's end", replay + "more", 1},
        {"a zip bomb over the inflated cap", bomb, 7},
        {"over the compressed cap", noise(300 * 1024), 7},
    };
    for (const Case& c : cases) EXPECT_EQ(phone->uploadProof(uid, 1, 10, c.replay).errcode(), c.errcode) << c.what;
    // Shows which cap refused the bomb: at under 64 KiB it is far smaller than the 300 KiB part
    // sent as noise, so its 7 comes from the inflated size. With the 4 MiB replay accepted at the
    // end of the test, the inflated cap lies from 4 MiB up to, but not including, 5 MiB.
    ASSERT_LT(bomb.size(), 64u * 1024);

    // Form fields out of range, or no replay part at all.
    EXPECT_EQ(phone->uploadProof(uid, 0, 10, replay).errcode(), 1);
    EXPECT_EQ(phone->uploadProof(uid, 251, 10, replay).errcode(), 1);
    EXPECT_EQ(phone->uploadProof(uid, 1, -1, replay).errcode(), 1);
    // All the fields are valid and the file is a whole replay, but it travels under the part name
    // "img", so the missing "replay" part is the one reason left to refuse it.
    EXPECT_EQ(phone->uploadFile("uploadproof.action", "img", replay,
                                {{"ptcode", kProductCode}, {"uuid", std::to_string(uid)}, {"level", "1"}, {"score", "1"}})
                  .errcode(),
              1);
    // The part name is right this time and only the product code differs, which has an errcode of
    // its own, 2.
    EXPECT_EQ(phone->uploadFile("uploadproof.action", "replay", replay,
                                {{"ptcode", "20990101XXXX"}, {"uuid", std::to_string(uid)}, {"level", "1"}, {"score", "1"}})
                  .errcode(),
              2);
    // Has to come before the last upload, which is accepted and adds a row.
    EXPECT_TRUE(databaseRows("SELECT id FROM proof_jobs").empty());
    // What inflates within the caps is queued, whatever it holds: the worker judges it.
    EXPECT_EQ(phone->uploadProof(uid, 1, 10, zlibCompressed(std::string(4 * 1024 * 1024, 'a'))).errcode(), 0);
}

class ProofRateLimitTest : public ProofUploadTest {
    void configure(gameserver::ServerConfig& config) override {
        ProofUploadTest::configure(config);
        // No tokens are earned back and the burst is 3, so a device gets three uploads however
        // long the test takes.
        ASSERT_TRUE(config.settings.rateLimits.apply("upload.device=0/3"));
    }
};

TEST_F(ProofRateLimitTest, ProofsSpendThePlayersUploadAllowance) {
    auto phone = client("phone-1");
    const int uid = phone->newGuest("Busy");
    // The score takes the first of the three tokens and the two proofs take the rest, so the third
    // proof is the fourth upload and gets 9. The proof texts differ because a repeated one would
    // be answered with 10, which would hide what the limit does.
    ASSERT_EQ(phone->uploadScore(uid, 1, 10).errcode(), 0);
    EXPECT_EQ(phone->uploadProof(uid, 1, 10, zlibCompressed("one\n")).errcode(), 0);
    EXPECT_EQ(phone->uploadProof(uid, 1, 10, zlibCompressed("two\n")).errcode(), 0);
    EXPECT_EQ(phone->uploadProof(uid, 1, 10, zlibCompressed("three\n")).errcode(), 9);
    EXPECT_EQ(databaseRows("SELECT id FROM proof_jobs").size(), 2u);
}

} // namespace
} // namespace servertest
