// Replay retention: once a job has its verdict its replay's body is kept only while it may be
// needed (a player's verified best on a level; a rejected one for its keep time), then dropped
// in bounded passes, each all or nothing, while the digest and verdict stay and still refuse
// the same replay sent again. Verdicts are given through the queue, as a worker gives them.
#include "BackendServices.h"
#include "ProofFixture.h"

#include "server/app/ServerOptions.h"
#include "server/store/SqliteConnection.h"
#include "server/verify/ReplayDigest.h"

#include <algorithm>

namespace servertest {
namespace {

using gameserver::ProofState;
using gameserver::ReplayKeepTimes;
using namespace std::chrono_literals;

constexpr const char* kWorker = "retention-test";
constexpr ReplayKeepTimes kKeepNone{0s, 0s};
constexpr ReplayKeepTimes kKeepLong{3600s, 3600s};

class RetentionTest : public ProofFixture {
protected:
    void configure(gameserver::ServerConfig& config) override {
        ProofFixture::configure(config);
        // Off unless a test means the server's own sweeper: the others sweep by hand.
        config.sweepReplays = serverSweeps_;
        config.replaySweep = sweepSettings_;
    }

    gameserver::ProofQueue& queue() { return server().proofs(); }

    // The job of the replay text queued for the player (as the upload queues it).
    void queued(int uid, int level, long long score, const std::string& text) {
        ASSERT_EQ(queue().enqueue({uid, {level, score}, gameserver::replayDigest(text), zlibCompressed(text)}),
                  gameserver::Enqueued::Queued)
            << text;
    }
    // The oldest waiting job finished with that verdict, as a worker would.
    void judgeNext(bool verified) {
        auto job = queue().take(kWorker, 60);
        ASSERT_TRUE(job);
        gameserver::ProofVerdict verdict{verified, verified ? "" : "score differs", verified ? -1 : 123};
        ASSERT_TRUE(queue().finish(job->id, kWorker, verdict));
    }
    void judged(int uid, long long score, const std::string& text, bool verified = true) {
        queued(uid, 1, score, text);
        judgeNext(verified);
    }

    std::optional<int> sweep(const ReplayKeepTimes& keep, int limit = 500) {
        return queue().dropSpentReplays(keep, limit);
    }
    bool kept(const std::string& text) {
        auto record = recordOf(text);
        EXPECT_TRUE(record) << text;
        return record && record->replayKept;
    }
    // Per job, oldest first: "bytes of the replay held / 1 when marked dropped, else 0".
    std::vector<std::string> bodies() {
        const std::string dropped = testingSharedBackends() ? "replay_dropped_at IS NOT NULL" : "replay_dropped_at <> 0";
        std::vector<std::string> out;
        for (const auto& row : databaseRows("SELECT length(replay), CASE WHEN " + dropped +
                                            " THEN 1 ELSE 0 END FROM proof_jobs ORDER BY id"))
            out.push_back(row[0] + "/" + row[1]);
        return out;
    }
    // Moves a time column of every job back by two hours (as if the verdicts were that old).
    void agedTwoHours(const std::string& column) {
        if (testingSharedBackends())
            databaseRows("UPDATE proof_jobs SET " + column + " = " + column + " - interval '2 hours' WHERE " +
                         column + " IS NOT NULL");
        else
            databaseRows("UPDATE proof_jobs SET " + column + " = " + column + " - 7200000000 WHERE " + column + " > 0");
    }

    bool serverSweeps_ = false;
    gameserver::ReplaySweepSettings sweepSettings_;
};

TEST_F(RetentionTest, AReplayThatIsNoLongerAPlayersBestIsDroppedAndStillRefusedWhenSentAgain) {
    auto phone = client("phone-1");
    auto rivalPhone = client("phone-2");
    const int uid = phone->newGuest("Climber");
    const int rival = rivalPhone->newGuest("Rival");
    ASSERT_GT(uid, 0);
    ASSERT_GT(rival, 0);
    struct Game {
        int uid;
        int level;
        long long score;
        std::string text;
        bool keptAfter; // still a best of its player on its level once all are verified
    };
    const std::vector<Game> games = {
        {uid, 1, 500, "good first", false},         // outranked by the next
        {uid, 1, 700, "good better", true},         // the player's best
        {uid, 1, 600, "good lower", false},         // never a best
        {uid, 1, 700, "good equal", false},         // as good: the first to reach it stays best
        {uid, 2, 300, "good other level", true},    // the best on another board
        {rival, 1, 400, "good rival's best", true}, // below another's, yet its player's best
    };
    for (const Game& game : games) {
        queued(game.uid, game.level, game.score, game.text);
        judgeNext(true);
    }
    EXPECT_EQ(sweep(kKeepNone), 3);
    for (const Game& game : games) {
        auto record = recordOf(game.text);
        ASSERT_TRUE(record) << game.text;
        EXPECT_EQ(record->replayKept, game.keptAfter) << game.text;
        EXPECT_EQ(record->state, ProofState::Verified) << "the verdict stays: " << game.text;
    }
    const std::vector<std::string> after = bodies();
    EXPECT_EQ(std::count(after.begin(), after.end(), "0/1"), 3) << "the bytes are gone, not only marked";
    EXPECT_EQ(sweep(kKeepNone), 0) << "nothing is dropped twice";

    // The digests stay: the dropped replays are refused as known, by their player or another.
    EXPECT_EQ(phone->uploadProof(uid, 1, 500, zlibCompressed("good first")).errcode(), 10);
    EXPECT_EQ(rivalPhone->uploadProof(rival, 1, 600, zlibCompressed("good lower")).errcode(), 10);
    EXPECT_FALSE(queue().take(kWorker, 60)) << "nothing queued again";
    EXPECT_EQ(queue().verifiedScore(uid, 1), 700);
    EXPECT_EQ(queue().verifiedScore(rival, 1), 400);
}

TEST_F(RetentionTest, EachKindIsKeptForItsOwnTimeFromWhenItStoppedBeingNeeded) {
    judged(1, 900, "cheat", false);
    judged(2, 100, "good then beaten");
    judged(2, 200, "good best");
    agedTwoHours("finished_at");
    agedTwoHours("outranked_at");
    struct Case {
        ReplayKeepTimes keep;
        bool cheatKept;
        bool beatenKept;
    };
    // Two hours old: kept for three hours, dropped for one (each kind by its own time).
    const Case cases[] = {
        {{3 * 3600s, 3 * 3600s}, true, true},
        {{3 * 3600s, 3600s}, true, false},
        {{3600s, 3600s}, false, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sweep(c.keep));
        EXPECT_EQ(kept("cheat"), c.cheatKept) << c.keep.rejected.count();
        EXPECT_EQ(kept("good then beaten"), c.beatenKept) << c.keep.outranked.count();
        EXPECT_TRUE(kept("good best")) << "a best is kept whatever the times";
    }
    auto cheat = recordOf("cheat");
    ASSERT_TRUE(cheat);
    EXPECT_EQ(cheat->state, ProofState::Rejected);
    EXPECT_EQ(cheat->reason, "score differs");
    EXPECT_EQ(cheat->partedFrame, 123);
}

TEST_F(RetentionTest, APendingJobKeepsItsReplayWhetherWaitingOrLeased) {
    judged(1, 900, "cheat", false);
    queued(2, 1, 300, "good leased");
    auto leased = queue().take(kWorker, 60);
    ASSERT_TRUE(leased);
    queued(3, 1, 400, "good waiting");
    // Even aged past every keep time and swept with none.
    agedTwoHours("created_at");
    EXPECT_EQ(sweep(kKeepNone), 1) << "the rejected one only";
    EXPECT_TRUE(kept("good leased"));
    EXPECT_TRUE(kept("good waiting"));
    auto waiting = queue().take(kWorker, 60);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->compressed, zlibCompressed("good waiting")) << "the whole replay is there to play";
    ASSERT_TRUE(queue().finish(leased->id, kWorker, {true, "", -1}));
    EXPECT_EQ(sweep(kKeepNone), 0) << "verified now, and its player's best";
    EXPECT_TRUE(kept("good leased"));
}

TEST_F(RetentionTest, APassDropsAtMostItsLimitAcrossBothKinds) {
    for (int i = 0; i < 3; ++i) judged(10 + i, 900, "cheat " + std::to_string(i), false);
    judged(1, 100, "good a");
    judged(1, 200, "good b");
    judged(1, 300, "good c"); // outranks a and b
    std::vector<int> passes;
    for (int i = 0; i < 4; ++i) {
        auto dropped = sweep(kKeepNone, 2);
        ASSERT_TRUE(dropped);
        passes.push_back(*dropped);
    }
    EXPECT_EQ(passes, (std::vector<int>{2, 2, 1, 0}));
    EXPECT_FALSE(kept("good a"));
    EXPECT_FALSE(kept("good b"));
    EXPECT_TRUE(kept("good c"));
}

TEST_F(RetentionTest, AnInterruptedPassLeavesEveryJobWholeAndTheNextPassFinishesIt) {
    for (int i = 0; i < 3; ++i) judged(10 + i, 900, "cheat " + std::to_string(i), false);
    judged(1, 100, "good a");
    judged(1, 200, "good b");
    judged(1, 300, "good c");
    const std::vector<std::string> before = bodies();
    ASSERT_EQ(before.size(), 6u);
    for (const std::string& body : before) ASSERT_NE(body.substr(body.size() - 2), "/1");
    // The pass breaks off at the last replay it would drop, after the rejected ones went.
    const std::string last = databaseRows("SELECT id FROM proof_jobs ORDER BY id")[4][0];
    if (testingSharedBackends()) {
        databaseRows("CREATE FUNCTION cut_sweep() RETURNS trigger LANGUAGE plpgsql AS "
                     "$$ BEGIN RAISE EXCEPTION 'cut off'; END $$; "
                     "CREATE TRIGGER cut_sweep BEFORE UPDATE OF replay ON proof_jobs FOR EACH ROW WHEN (NEW.id = " +
                     last + ") EXECUTE FUNCTION cut_sweep()");
    } else {
        databaseRows("CREATE TRIGGER cut_sweep BEFORE UPDATE OF replay ON proof_jobs WHEN NEW.id = " + last +
                     " BEGIN SELECT RAISE(ABORT, 'cut off'); END");
    }
    EXPECT_FALSE(sweep(kKeepNone)) << "the pass failed";
    EXPECT_EQ(bodies(), before) << "not one replay dropped, not one marked";
    databaseRows(testingSharedBackends() ? "DROP TRIGGER cut_sweep ON proof_jobs" : "DROP TRIGGER cut_sweep");
    EXPECT_EQ(sweep(kKeepNone), 5);
    const std::vector<std::string> after = bodies();
    EXPECT_EQ(std::count(after.begin(), after.end(), "0/1"), 5);
    EXPECT_TRUE(kept("good c"));
}

TEST_F(RetentionTest, TheServerSweepsOnItsOwnWithItsKeepTimes) {
    serverSweeps_ = true;
    sweepSettings_.interval = 20ms; // the default keep times
    restartServer();
    judged(1, 900, "cheat", false);
    judged(2, 100, "good then beaten");
    judged(2, 200, "good best");
    EXPECT_TRUE(waitUntil([&] { return !kept("good then beaten"); }));
    EXPECT_TRUE(kept("cheat")) << "a rejected replay is kept for days by default";
    EXPECT_TRUE(kept("good best"));
    EXPECT_TRUE(waitUntil([&] { return server().figures().replaysDropped == 1; }))
        << "counted for the operator's /metrics";
}

// A database of the layout before retention: the verified replays that were already outranked
// are found and dropped; the bests keep theirs.
TEST_F(RetentionTest, ADatabaseFromBeforeRetentionFindsItsOutrankedReplays) {
    judged(1, 100, "good then beaten");
    judged(1, 200, "good best");
    judged(2, 900, "cheat", false);
    stopServer();
    const char* const undo = "DROP INDEX proof_jobs_rejected_replays; DROP INDEX proof_jobs_outranked_replays; "
                             "ALTER TABLE proof_jobs DROP COLUMN outranked_at; "
                             "ALTER TABLE proof_jobs DROP COLUMN replay_dropped_at; ";
    if (testingSharedBackends()) {
        databaseRows(std::string(undo) + "DELETE FROM schema_migrations WHERE version = 4");
        ASSERT_EQ(databaseRows("SELECT max(version) FROM schema_migrations")[0][0], "3");
    } else {
        auto db = gameserver::SqliteConnection::open(databasePath(), false);
        ASSERT_TRUE(db && db->execute((std::string(undo) + "PRAGMA user_version=2").c_str()));
    }
    startServer();
    EXPECT_EQ(databaseRows(testingSharedBackends() ? "SELECT max(version) FROM schema_migrations" : "PRAGMA user_version"),
              (std::vector<std::vector<std::string>>{{testingSharedBackends() ? "4" : "3"}}));
    EXPECT_EQ(sweep(kKeepNone), 2);
    EXPECT_FALSE(kept("good then beaten"));
    EXPECT_FALSE(kept("cheat"));
    EXPECT_TRUE(kept("good best"));
}

// The command line's retention settings: the documented defaults, each flag, and values out
// of range refused.
TEST(RetentionOptionsTest, DefaultsFlagsAndRefusals) {
    auto parsed = [](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "stackfall-server");
        std::vector<const char*> argv;
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        return gameserver::parseServerOptions(static_cast<int>(argv.size()), argv.data());
    };
    auto defaults = parsed({});
    ASSERT_TRUE(defaults);
    EXPECT_TRUE(defaults->sweepReplays);
    EXPECT_EQ(defaults->replaySweep.keep.rejected, std::chrono::hours(336));
    EXPECT_EQ(defaults->replaySweep.keep.outranked, std::chrono::hours(0));
    EXPECT_EQ(defaults->replaySweep.rowsPerPass, 500);
    EXPECT_EQ(defaults->replaySweep.interval, std::chrono::seconds(60));

    auto set = parsed({"--sweep-replays", "off", "--keep-rejected-replays", "48", "--keep-outranked-replays", "2",
                       "--replay-sweep-rows", "50", "--replay-sweep-interval", "5"});
    ASSERT_TRUE(set);
    EXPECT_FALSE(set->sweepReplays);
    EXPECT_EQ(set->replaySweep.keep.rejected, std::chrono::hours(48));
    EXPECT_EQ(set->replaySweep.keep.outranked, std::chrono::hours(2));
    EXPECT_EQ(set->replaySweep.rowsPerPass, 50);
    EXPECT_EQ(set->replaySweep.interval, std::chrono::seconds(5));

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--keep-rejected-replays", "-1"},
          {"--keep-outranked-replays", "1.5"},
          {"--replay-sweep-rows", "0"},
          {"--replay-sweep-interval", "0"},
          {"--sweep-replays", "sometimes"}})
        EXPECT_FALSE(parsed(bad)) << bad[0] << " " << bad[1];
}

} // namespace
} // namespace servertest
