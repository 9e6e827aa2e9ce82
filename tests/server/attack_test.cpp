// Hostile clients on loopback, each kind in turn, while a normal player uploads scores: every
// upload of the player is answered, and none is lost. Then the drain: stopping with attackers
// connected closes them at once, finishes what is in flight, and loses no answered upload.

#include "AttackCrowd.h"
#include "RawConnection.h"
#include "ServerFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace servertest;

namespace {

constexpr int kAttackers = 200;
constexpr int kUploads = 10;

class AttackTest : public ServerFixture {
protected:
    // Waits (bounded) until the crowd has opened all its connections.
    static void untilOpened(const AttackCrowd& crowd, long count) {
        for (int i = 0; i < 400 && crowd.opened() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
};

} // namespace

TEST_F(AttackTest, EveryNormalUploadIsAnsweredWhileAttackersHold) {
    auto phone = client("phone-normal");
    const int uid = phone->newGuest("Normal");
    ASSERT_GT(uid, 0);
    long long score = 0;
    for (Attack attack : {Attack::IdleReopened, Attack::IdleKeptAlive, Attack::HeaderTrickle, Attack::BodyTrickle,
                          Attack::BodyOneByteShort, Attack::ConnectionFlood, Attack::OversizedHeaders}) {
        AttackCrowd crowd(port(), attack, kAttackers, 16);
        untilOpened(crowd, kAttackers);
        for (int i = 0; i < kUploads; ++i) {
            HttpAnswer upload = phone->uploadScore(uid, 1 + i, ++score);
            EXPECT_EQ(upload.errcode(), 0) << attackName(attack) << ": " << upload.status << " " << upload.body;
        }
        crowd.stop();
    }
    HttpAnswer scores = phone->action("getscore27.action", {{"ptcode", kProductCode}});
    ASSERT_EQ(scores.errcode(), 0);
    for (int level = 1; level <= kUploads; ++level)
        EXPECT_EQ((*scores.statusMember())[level - 1].GetInt64(), score - kUploads + level) << "level " << level;
}

TEST_F(AttackTest, StoppingWithAttackersConnectedFinishesInFlightUploadsAndLosesNone) {
    auto phone = client("phone-normal");
    const int uid = phone->newGuest("Drained");
    ASSERT_GT(uid, 0);
    AttackCrowd idle(port(), Attack::IdleReopened, 100, 16);
    AttackCrowd trickling(port(), Attack::HeaderTrickle, 100, 16);
    untilOpened(idle, 100);
    untilOpened(trickling, 100);

    // The player uploads without pause; the server is stopped in the middle.
    std::atomic<int> answered{0};
    std::atomic<int> wrong{0};
    std::atomic<int> cut{0}; // reset at the instant the listener closed
    std::atomic<long long> bestAnswered{0};
    phone->allowServerGone();
    std::thread uploads([&] {
        for (long long score = 1; score <= 2000; ++score) {
            HttpAnswer upload = phone->uploadScore(uid, 1, score);
            if (upload.status == -1) return; // no longer accepted: the server has gone
            if (upload.status == -2) {
                ++cut;
                continue;
            }
            if (upload.errcode() != 0) {
                ++wrong;
                continue;
            }
            ++answered;
            bestAnswered = score;
        }
    });
    for (int i = 0; i < 500 && answered < 20; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server().stop();
    uploads.join();
    idle.stop();
    trickling.stop();
    EXPECT_GE(answered.load(), 20);
    EXPECT_EQ(wrong.load(), 0);
    // One player sends one request at a time: at most the one that met the closing listener.
    EXPECT_LE(cut.load(), 1);

    restartServer();
    auto again = client("phone-normal");
    ASSERT_EQ(again->guestLogin("Drained", uid).errcode(), 0);
    HttpAnswer scores = again->action("getscore27.action", {{"ptcode", kProductCode}});
    ASSERT_EQ(scores.errcode(), 0);
    EXPECT_GE((*scores.statusMember())[0].GetInt64(), bestAnswered.load()) << "an answered upload was lost";
}
