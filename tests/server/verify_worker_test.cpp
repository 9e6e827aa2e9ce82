// A verification worker killed in the middle of a game loses nothing: its lease runs out and
// another worker takes the job. The one that dies is a child process holding the lease; the
// one that takes over is the server's own worker on SQLite, a stackfall-verify process on
// PostgreSQL.
#include "BackendServices.h"
#include "ChildProcess.h"
#include "ProofFixture.h"

#include <csignal>

namespace servertest {
namespace {

using gameserver::ProofState;

class WorkerKillTest : public ProofFixture {
protected:
    gameserver::ReplayJudgeFactory judge() override {
        return checkerHere_ ? gameChecker(60L * 60 * 30) : gameserver::ReplayJudgeFactory();
    }
    bool checkerHere_ = false; // the server's own worker, on the next start
};

TEST_F(WorkerKillTest, AJobWhoseWorkerWasKilledIsTakenByAnotherAfterItsLease) {
    const std::string game = storedReplayText();
    int code = -1;
    const int player = playerWithProof("bot", kStoredReplayScore, game, &code);
    ASSERT_EQ(code, 0);
    const bool shared = testingSharedBackends();
    if (!shared) stopServer(); // the file is one process's at a time

    {
        ChildProcess doomed({VERIFY_LEASE_HOLDER_PATH, databaseSetting(), "doomed", "2"});
        const std::string line = doomed.nextLine(60000);
        ASSERT_EQ(line.rfind("taken ", 0), 0u) << line;
        EXPECT_EQ(doomed.stopWith(SIGKILL), -1);
    }
    EXPECT_EQ(databaseRows("SELECT state, worker_id, attempts FROM proof_jobs"),
              (std::vector<std::vector<std::string>>{{"0", "doomed", "1"}}));

    std::unique_ptr<ChildProcess> rescuer;
    if (shared) {
        rescuer = std::make_unique<ChildProcess>(std::vector<std::string>{
            STACKFALL_VERIFY_PATH, "--pg", databaseSetting(), "--worker-id", "rescuer", "--assets", GAME_TEST_RESOURCES_DIR});
    } else {
        checkerHere_ = true;
        startServer();
    }
    auto verdict = verdictOf(game);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->state, ProofState::Verified) << verdict->reason;
    EXPECT_EQ(verdict->attempts, 2);
    EXPECT_NE(verdict->workerId, "doomed");
    if (rescuer) {
        EXPECT_EQ(verdict->workerId, "rescuer");
        EXPECT_EQ(rescuer->stopWith(SIGTERM), 0);
        EXPECT_EQ(rescuer->nextLine(), "worker rescuer ready");
        EXPECT_EQ(rescuer->nextLine(), "verified 1 rejected 0");
    }
    ASSERT_TRUE(waitUntil([&] { return !rankRows(client("reader")->rankPage(1, 1, 50)).empty(); }));
    EXPECT_EQ(rankRows(client("reader")->rankPage(1, 1, 50)), (std::vector<RankRow>{{player, kStoredReplayScore, 1}}));
}

} // namespace
} // namespace servertest
