// The verification queue under its leases, and the boards that show verified scores only,
// with a judge of the tests' own: a replay whose text starts with "good" is verified, any
// other is refused as "score differs" at frame 123.
#include "BackendServices.h"
#include "ProofFixture.h"

#include "server/store/SqliteConnection.h"
#include "server/verify/VerifyWorker.h"

namespace servertest {
namespace {

using gameserver::ProofState;

// The verdict's three values are pass or fail, the reason, and the frame where the replay parted
// from the claim, with -1 when there is none. The claim goes unread, so the text alone decides the
// outcome.
gameserver::ProofVerdict ownJudge(const std::string& replay, const gameserver::ProofClaim&) {
    // Searching backwards from position 0 can match only at the very start, so "good but lower"
    // passes and "edited" does not.
    if (replay.rfind("good", 0) == 0) return {true, "", -1};
    return {false, "score differs", 123};
}

// The digest is built from the plain text alone, so the same text gives the same digest whatever
// the uid and score. Tests rely on this to look a record up by name, as in "digest-of-good 1", and
// to provoke a duplicate.
gameserver::NewProof proofOf(int uid, long long score, const std::string& text) {
    return {uid, {1, score}, "digest-of-" + text, zlibCompressed(text)};
}

class LeaseTest : public ProofFixture {
protected:
    gameserver::ProofQueue& queue() { return server().proofs(); }
};

TEST_F(LeaseTest, AJobIsOneWorkersUntilItsLeaseRunsOut) {
    ASSERT_EQ(queue().enqueue(proofOf(1, 100, "good 1")), gameserver::Enqueued::Queued);
    auto first = queue().take("worker-a", 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->attempts, 1);
    EXPECT_EQ(first->claim.score, 100);
    // Starts as true so that the check below shows that take() itself cleared it when it came back
    // empty.
    bool failed = true;
    EXPECT_FALSE(queue().take("worker-b", 1, &failed)) << "leased to worker-a";
    EXPECT_FALSE(failed) << "none waiting is no failure";

    // Worker a stops answering; once its lease has run out, worker b takes the job.
    std::optional<gameserver::ProofJob> again;
    // The poll takes the job itself: each round overwrites `again`, and the first round that gets
    // the job ends the wait. The lease of 60 then has to outlast the finish() calls below. The
    // refused polls leave no trace in the count, which is 2 afterwards.
    ASSERT_TRUE(waitUntil([&] { return (again = queue().take("worker-b", 60)).has_value(); }));
    EXPECT_EQ(again->id, first->id);
    EXPECT_EQ(again->attempts, 2);
    // Both ids name the same job, so only the worker's name can make this call fail and the next
    // one succeed.
    EXPECT_FALSE(queue().finish(first->id, "worker-a", {true, "", -1})) << "worker-a's lease is gone";
    EXPECT_TRUE(queue().finish(again->id, "worker-b", {true, "", -1}));
    EXPECT_FALSE(queue().finish(again->id, "worker-b", {false, "score differs", 5})) << "a verdict is final";
    EXPECT_FALSE(queue().take("worker-c", 60));
    // The record must still show worker-b's pass, which proves that neither refused finish() wrote
    // anything.
    auto record = queue().record("digest-of-good 1");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, ProofState::Verified);
    EXPECT_EQ(record->workerId, "worker-b");
}

TEST_F(LeaseTest, WorkersTakeDifferentJobsOldestFirst) {
    for (const char* text : {"good 1", "good 2", "good 3"})
        ASSERT_EQ(queue().enqueue(proofOf(1, 100, text)), gameserver::Enqueued::Queued);
    // Another player sends a text already queued. The digest decides, not the uid, so no fourth
    // job appears, and worker-d finds nothing below.
    EXPECT_EQ(queue().enqueue(proofOf(2, 100, "good 2")), gameserver::Enqueued::Known);
    auto a = queue().take("worker-a", 60);
    auto b = queue().take("worker-b", 60);
    auto c = queue().take("worker-c", 60);
    ASSERT_TRUE(a && b && c);
    EXPECT_LT(a->id, b->id);
    EXPECT_LT(b->id, c->id);
    EXPECT_FALSE(queue().take("worker-d", 60));
}

TEST_F(LeaseTest, AJobTakenTooOftenWithoutAVerdictIsAbandoned) {
    ASSERT_EQ(queue().enqueue(proofOf(1, 100, "good poison")), gameserver::Enqueued::Queued);
    // This take uses up the one attempt that maxAttempts allows, and no verdict follows. The short
    // lease lets the worker below get the job soon.
    ASSERT_TRUE(queue().take("died-on-it", 1));
    gameserver::VerifyWorkerSettings settings;
    settings.workerId = "survivor";
    settings.maxAttempts = 1;
    // Set from inside the judge, so it stays false only if the worker closes the job without
    // calling it.
    bool judged = false;
    gameserver::VerifyWorker worker(
        queue(),
        [&](const std::string& text, const gameserver::ProofClaim& claim) {
            judged = true;
            return ownJudge(text, claim);
        },
        settings);
    // While the first lease still holds, a round has no job to finish, so rounds are repeated
    // until one does.
    ASSERT_TRUE(waitUntil([&] { return worker.runOnce() == gameserver::WorkerRound::Finished; }));
    EXPECT_FALSE(judged) << "not re-played again";
    auto record = queue().record("digest-of-good poison");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, ProofState::Rejected);
    EXPECT_EQ(record->reason, "abandoned");
    // The survivor's own take is counted too: 1 from the worker that died and 1 from this one make
    // 2, which is over the limit of 1.
    EXPECT_EQ(record->attempts, 2);
}

TEST_F(LeaseTest, AReplayThatNoLongerInflatesIsRejectedUnread) {
    // Only the compressed bytes are spoiled, while the digest stays that of "good". The judge
    // would have passed that text, so the rejection can only come from the failed inflation.
    gameserver::NewProof proof = proofOf(1, 100, "good");
    proof.compressed = "not zlib";
    ASSERT_EQ(queue().enqueue(proof), gameserver::Enqueued::Queued);
    gameserver::VerifyWorkerSettings settings;
    settings.workerId = "worker";
    gameserver::VerifyWorker worker(queue(), ownJudge, settings);
    EXPECT_EQ(worker.runOnce(), gameserver::WorkerRound::Finished);
    EXPECT_EQ(worker.rejected(), 1u);
    EXPECT_EQ(queue().record(proof.replayDigest)->reason, "unreadable");
}

// The boards with the server's own worker judging.
class VerifiedBoardTest : public ProofFixture {
protected:
    gameserver::ReplayJudgeFactory judge() override {
        return [] { return gameserver::ReplayJudge(ownJudge); };
    }
    // Polls because the server's worker judges apart from the upload request. Uid and score must
    // match in the same row, so an older score of the same player does not count.
    bool ranked(int uid, long long score) {
        return waitUntil([&] {
            auto page = client("reader")->rankPage(1, 1, 50);
            for (const RankRow& row : rankRows(page))
                if (row.uid == uid && row.score == score) return true;
            return false;
        });
    }
};

TEST_F(VerifiedBoardTest, AScoreIsRankedOnceItsReplayIsVerifiedAndPendingUntilThen) {
    auto phone = client("phone-1");
    const int uid = phone->newGuest("Honest");
    // Only the score is sent here, without a replay, so nothing can be verified until
    // uploadProof() below.
    HttpAnswer upload = phone->uploadScore(uid, 1, 500);
    ASSERT_EQ(upload.errcode(), 0);
    EXPECT_EQ((*upload.statusMember())["score"].GetInt64(), 500) << "the claimed best, as before";
    EXPECT_EQ((*upload.statusMember())["sort"].GetInt64(), 0) << "not ranked before it is verified";
    EXPECT_TRUE(rankRows(phone->rankPage(1, 1, 50)).empty());
    HttpAnswer mine = phone->playerRank(1, uid);
    // The whole body is compared: the rank answer gives score 0 with the pending mark, not the 500
    // that the upload's own answer showed.
    EXPECT_EQ(mine.body, R"({"errcode":0,"status":{"uuid":)" + std::to_string(uid) +
                             R"(,"level":1,"sort":0,"score":0,"pending":true}})");

    ASSERT_EQ(phone->uploadProof(uid, 1, 500, zlibCompressed("good game")).errcode(), 0);
    ASSERT_TRUE(ranked(uid, 500));
    mine = phone->playerRank(1, uid);
    // Comparing the whole body also proves that the pending mark is gone.
    EXPECT_EQ(mine.body, R"({"errcode":0,"status":{"uuid":)" + std::to_string(uid) + R"(,"level":1,"sort":1,"score":500}})");

    // A lower verified game keeps the better one; the board survives a restart.
    ASSERT_EQ(phone->uploadProof(uid, 1, 300, zlibCompressed("good but lower")).errcode(), 0);
    // Without this check the 500 below could stand merely because the 300 had not been judged yet.
    ASSERT_EQ(verdictOf("good but lower")->state, ProofState::Verified);
    restartServer();
    EXPECT_EQ(rankRows(client("reader")->rankPage(1, 1, 50)), (std::vector<RankRow>{{uid, 500, 1}}));
}

TEST_F(VerifiedBoardTest, ARejectedScoreKeepsItsReasonAndFrameAndStaysOffTheBoard) {
    const int honest = playerWithProof("phone-1", 400, "good honest");
    int code = -1;
    // `code` starts at -1 and must become 0: the upload of an edited replay is accepted as such,
    // and the refusal comes only with the verdict.
    const int cheat = playerWithProof("phone-2", 900, "edited", &code);
    ASSERT_GT(honest, 0);
    ASSERT_EQ(code, 0);
    auto verdict = verdictOf("edited");
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->state, ProofState::Rejected);
    EXPECT_EQ(verdict->reason, "score differs");
    EXPECT_EQ(verdict->partedFrame, 123);
    ASSERT_TRUE(ranked(honest, 400));
    // The verdict on the 900 is already in and the 400 is ranked, so a single row here means that
    // the higher score was kept out, not that it was still waiting.
    EXPECT_EQ(rankRows(client("reader")->rankPage(1, 1, 50)), (std::vector<RankRow>{{honest, 400, 1}}));
    HttpAnswer mine = client("phone-2")->playerRank(1, cheat);
    // To the player a rejected score looks like one not yet judged: still pending, with sort 0.
    EXPECT_TRUE(mine.statusMember()->HasMember("pending"));
    EXPECT_EQ((*mine.statusMember())["sort"].GetInt64(), 0);
}

TEST_F(VerifiedBoardTest, WithVerificationOffEveryUploadIsRankedAtOnce) {
    // Set before the restart so that the new server starts with it.
    verifyScores_ = false;
    restartServer();
    auto phone = client("phone-1");
    const int uid = phone->newGuest("Old");
    ASSERT_EQ(phone->uploadScore(uid, 1, 70).errcode(), 0);
    // Read once without polling, since the score must be on the board as soon as the upload is
    // answered.
    EXPECT_EQ(rankRows(phone->rankPage(1, 1, 50)), (std::vector<RankRow>{{uid, 70, 1}}));
    EXPECT_FALSE(phone->playerRank(1, uid).statusMember()->HasMember("pending"));
}

TEST_F(VerifiedBoardTest, ScoresRankedWhileVerificationWasOffAreNotPassedOffAsVerified) {
    verifyScores_ = false;
    restartServer();
    auto phone = client("phone-1");
    const int uid = phone->newGuest("Early");
    ASSERT_EQ(phone->uploadScore(uid, 1, 90).errcode(), 0);
    // Makes sure the 90 really was on the board, as otherwise the empty board after the second
    // restart would prove nothing.
    ASSERT_EQ(rankRows(phone->rankPage(1, 1, 50)), (std::vector<RankRow>{{uid, 90, 1}}));
    // Turned on: the boards (in this process, or the ones in Redis) hold verified scores only.
    verifyScores_ = true;
    restartServer();
    EXPECT_TRUE(rankRows(client("reader")->rankPage(1, 1, 50)).empty());
    // The score itself is not forgotten: the player's rank answer reports it as pending.
    EXPECT_TRUE(client("reader")->playerRank(1, uid).statusMember()->HasMember("pending"));
}

} // namespace
} // namespace servertest

namespace servertest {
namespace {

// A database of the layout before verified scores is brought up to date when the server
// opens it, its players and scores kept.
class LayoutUpgradeTest : public ProofFixture {};

TEST_F(LayoutUpgradeTest, ADatabaseFromBeforeVerifiedScoresGainsTheQueue) {
    auto phone = client("phone-1");
    const int uid = phone->newGuest("Kept");
    ASSERT_EQ(phone->uploadScore(uid, 1, 321).errcode(), 0);
    // The tables are changed behind the server's back, so it must be stopped first; the upgrade
    // happens when it next opens the database.
    stopServer();
    // Back to the layout before: the new tables gone and the older version number.
    if (testingSharedBackends()) {
        // The sequence is dropped by name along with the tables. Deleting the rows from version 3
        // on leaves 2 as the highest.
        databaseRows("DROP TABLE proof_jobs; DROP TABLE verified_scores; DROP SEQUENCE verified_changes; "
                     "DELETE FROM schema_migrations WHERE version >= 3");
        ASSERT_EQ(databaseRows("SELECT max(version) FROM schema_migrations")[0][0], "2");
    } else {
        auto db = gameserver::SqliteConnection::open(databasePath(), false);
        // SQLite keeps its layout number in the database file itself, as user_version, so it is
        // set back there instead of in a table.
        ASSERT_TRUE(db && db->execute("DROP TABLE proof_jobs; DROP TABLE verified_scores; PRAGMA user_version=1"));
    }
    ASSERT_TRUE(databaseRows("SELECT id FROM proof_jobs").empty());
    startServer();
    const std::string version = testingSharedBackends() ? "SELECT max(version) FROM schema_migrations" : "PRAGMA user_version";
    // The two backends number their layouts separately: here PostgreSQL goes from 2 to 4 and
    // SQLite from 1 to 3.
    EXPECT_EQ(databaseRows(version), (std::vector<std::vector<std::string>>{{testingSharedBackends() ? "4" : "3"}}));
    EXPECT_EQ(databaseRows("SELECT uid, score FROM level_scores"),
              (std::vector<std::vector<std::string>>{{std::to_string(uid), "321"}}));
    auto again = client("phone-1");
    ASSERT_EQ(again->guestLogin("Kept", uid).errcode(), 0);
    EXPECT_EQ(again->uploadProof(uid, 1, 321, zlibCompressed("after the upgrade")).errcode(), 0);
    // The score column holds the claim, so the row can be checked without waiting for a verdict.
    EXPECT_EQ(databaseRows("SELECT score FROM proof_jobs"), (std::vector<std::vector<std::string>>{{"321"}}));
}

} // namespace
} // namespace servertest
