// Score uploads belong to the session of the uid they name; the best score is kept and
// listed back to the player for all 250 levels; endless results likewise.

#include "ServerFixture.h"

#include <thread>

using namespace servertest;

using ScoreTest = ServerFixture;

// Errcode 6 covers three cases alike: a valid session of another uid, no session, and a token that
// was never handed out. The uploads name annUid each time, so what differs between them is the
// session sent along.
TEST_F(ScoreTest, UploadNeedsTheSessionOfItsUid) {
    auto ann = client("phone-ann");
    auto bob = client("phone-bob");
    int annUid = ann->newGuest("Ann");
    int bobUid = bob->newGuest("Bob");

    EXPECT_EQ(bob->uploadScore(annUid, 1, 5000).errcode(), 6) << "another player's session";
    auto stranger = client("phone-x");
    EXPECT_EQ(stranger->uploadScore(annUid, 1, 5000).errcode(), 6) << "no session at all";
    stranger->useSessionToken(std::string(64, 'a'));
    EXPECT_EQ(stranger->uploadScore(annUid, 1, 5000).errcode(), 6) << "a made-up session";
    // Has to run before the first accepted upload: the three refused scores of 5000 would show
    // here if a refusal came after the write.
    EXPECT_TRUE(rankRows(ann->rankPage(1, 1, 50)).empty()) << "nothing refused was kept";

    EXPECT_EQ(ann->uploadScore(annUid, 1, 300).errcode(), 0);
    EXPECT_EQ(bob->uploadScore(bobUid, 1, 200).errcode(), 0);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. Each row reads uid, score, rank.
    EXPECT_EQ(rankRows(ann->rankPage(1, 1, 50)),
              (std::vector<RankRow>{{annUid, 300, 1}, {bobUid, 200, 2}}));

    // A new login replaces the older session of that uid.
    std::string oldToken = ann->sessionToken();
    // The login gives ann's client a new token, so the old one must be copied before this call;
    // the stranger then presents that copy.
    ASSERT_EQ(ann->guestLogin("Ann", annUid).errcode(), 0);
    stranger->useSessionToken(oldToken);
    EXPECT_EQ(stranger->uploadScore(annUid, 1, 400).errcode(), 6);
    EXPECT_EQ(ann->uploadScore(annUid, 1, 400).errcode(), 0);
}

// An upload answers with the best score held, not the score just sent: 800 and then 500 both
// answer 800. Sending only the new score back would pass the first check and fail the second.
TEST_F(ScoreTest, KeepsTheBestScoreAndAnswersItWithItsRank) {
    auto ann = client("phone-ann");
    int uid = ann->newGuest("Ann");
    HttpAnswer first = ann->uploadScore(uid, 2, 800);
    ASSERT_EQ(first.errcode(), 0);
    EXPECT_EQ((*first.statusMember())["score"].GetInt64(), 800);
    EXPECT_EQ((*first.statusMember())["sort"].GetInt64(), 1);
    HttpAnswer lower = ann->uploadScore(uid, 2, 500);
    ASSERT_EQ(lower.errcode(), 0);
    EXPECT_EQ((*lower.statusMember())["score"].GetInt64(), 800) << "a lower upload keeps the best";

    // Levels run from 1 to 250, so 0 and 251 are the nearest values outside. The scores are a
    // negative one, one too large for 32 bits and a fraction; each is refused with errcode 1, not
    // clamped or rounded.
    for (auto [level, score, errcode] : {std::tuple{0, "5", 1},
                                         {251, "5", 1},
                                         {1, "-1", 1},
                                         {1, "99999999999", 1},
                                         {1, "12.5", 1}}) {
        // Built by hand because the scores are text here, and "12.5" must reach the server as
        // written. The uid and its session are valid, so the refusal is about the level or the
        // score.
        HttpAnswer answer = ann->action("uploadscore28.action", {{"score", score},
                                                                 {"level", std::to_string(level)},
                                                                 {"ptcode", kProductCode},
                                                                 {"uuid", std::to_string(uid)}});
        EXPECT_EQ(answer.errcode(), errcode) << level << " " << score;
    }
}

TEST_F(ScoreTest, OwnScoresListEveryLevelSoTheGameCanResendBetterLocalOnes) {
    auto ann = client("phone-ann");
    int uid = ann->newGuest("Ann");
    ASSERT_EQ(ann->uploadScore(uid, 1, 120).errcode(), 0);
    ASSERT_EQ(ann->uploadScore(uid, 250, 77).errcode(), 0);

    // No uid is sent: the player is known by the session alone, which is why the stranger below
    // gets errcode 6.
    HttpAnswer scores = ann->action("getscore27.action", {{"ptcode", kProductCode}});
    ASSERT_EQ(scores.errcode(), 0);
    const rapidjson::Value& list = *scores.statusMember();
    ASSERT_TRUE(list.IsArray());
    // Stops the test on a wrong size, since the lines below index the list. Level n sits at index
    // n - 1, so level 250 is list[249], and a level without an upload holds 0.
    ASSERT_EQ(list.Size(), 250u);
    EXPECT_EQ(list[0].GetInt64(), 120);
    EXPECT_EQ(list[1].GetInt64(), 0);
    EXPECT_EQ(list[249].GetInt64(), 77);

    auto stranger = client("phone-x");
    EXPECT_EQ(stranger->action("getscore27.action", {{"ptcode", kProductCode}}).errcode(), 6);
    EXPECT_EQ(ann->action("getscore27.action", {{"ptcode", "nope"}}).errcode(), 2);
}

TEST_F(ScoreTest, EndlessResultKeepsTheHigherLevelThenScore) {
    auto ann = client("phone-ann");
    int uid = ann->newGuest("Ann");
    auto upload = [&](int level, int score) {
        return ann
            ->action("uploadendless.action", {{"score", std::to_string(score)},
                                              {"modal", "1"},
                                              {"level", std::to_string(level)},
                                              {"ptcode", kProductCode},
                                              {"uuid", std::to_string(uid)}})
            .errcode();
    };
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a lambda that yields
    // a value. The pair copies both numbers out before the answer that owns the JSON is destroyed.
    auto current = [&] {
        HttpAnswer answer =
            ann->action("getendlessscore.action", {{"ptcode", kProductCode}, {"modal", "1"}});
        EXPECT_EQ(answer.errcode(), 0);
        const rapidjson::Value& status = *answer.statusMember();
        return std::pair<int, long long>{status["level"].GetInt(), status["score"].GetInt64()};
    };
    EXPECT_EQ(current(), (std::pair{0, 0LL})) << "zeros before any result";
    EXPECT_EQ(upload(3, 100), 0);
    // Level is compared before score: level 2 with 900 loses to level 3 with 100, yet the upload
    // still answers 0. At an equal level the higher score wins, as 150 over 100 below.
    EXPECT_EQ(upload(2, 900), 0);
    EXPECT_EQ(current(), (std::pair{3, 100LL})) << "a lower level does not replace";
    EXPECT_EQ(upload(3, 150), 0);
    EXPECT_EQ(current(), (std::pair{3, 150LL}));

    auto stranger = client("phone-x");
    EXPECT_EQ(stranger
                  ->action("uploadendless.action", {{"score", "1"},
                                                    {"modal", "1"},
                                                    {"level", "9"},
                                                    {"ptcode", kProductCode},
                                                    {"uuid", std::to_string(uid)}})
                  .errcode(),
              6);
}

// A store that cannot read the endless results (here their table is moved away under the
// running server) answers "try later", never the zeros of a player without a result, which the
// game would show and then beat with a worse one.
TEST_F(ScoreTest, EndlessResultOfAStoreThatCannotAnswerIsTryLaterNotZeros) {
    auto ann = client("phone-ann");
    const int uid = ann->newGuest("Ann");
    ASSERT_EQ(ann->action("uploadendless.action", {{"score", "150"},
                                                   {"modal", "1"},
                                                   {"level", "3"},
                                                   {"ptcode", kProductCode},
                                                   {"uuid", std::to_string(uid)}})
                  .errcode(),
              0);
    auto lookUp = [&] { return ann->action("getendlessscore.action", {{"ptcode", kProductCode}, {"modal", "1"}}); };

    // Renaming makes lookups of the table fail while its rows stay intact, so the same running
    // server can be asked again once the name is back.
    databaseRows("ALTER TABLE endless_scores RENAME TO endless_scores_away");
    const HttpAnswer failed = lookUp();
    EXPECT_EQ(failed.errcode(), 8) << failed.body;
    EXPECT_EQ(failed.statusMember(), nullptr) << "no result is shown: " << failed.body;

    databaseRows("ALTER TABLE endless_scores_away RENAME TO endless_scores");
    const HttpAnswer back = lookUp();
    ASSERT_EQ(back.errcode(), 0) << back.body;
    EXPECT_EQ((*back.statusMember())["level"].GetInt(), 3);
    EXPECT_EQ((*back.statusMember())["score"].GetInt64(), 150);
}

TEST_F(ScoreTest, RestartKeepsPlayersScoresAndSessions) {
    auto ann = client("phone-ann");
    int uid = ann->newGuest("Ann");
    ASSERT_EQ(ann->uploadScore(uid, 1, 4321).errcode(), 0);
    std::string token = ann->sessionToken();

    restartServer();
    auto again = client("phone-ann");
    again->useSessionToken(token);
    // The new client sends the old token without logging in, so this succeeds only if the session
    // outlived the restart. The 5000 then replaces the stored 4321 in a single row.
    EXPECT_EQ(again->uploadScore(uid, 1, 5000).errcode(), 0) << "the session survived";
    auto rows = rankRows(again->rankPage(1, 1, 50));
    EXPECT_EQ(rows, (std::vector<RankRow>{{uid, 5000, 1}}));
    EXPECT_EQ(again->guestLogin("Ann", uid).errcode(), 0) << "the device tie survived";
}

TEST_F(ScoreTest, ConcurrentUploadsAllLandOnTheBoardInOrder) {
    constexpr int kPhones = 8, kUploads = 15;
    std::vector<std::unique_ptr<GameClient>> phones;
    std::vector<int> uids;
    for (int i = 0; i < kPhones; ++i) {
        phones.push_back(client("phone-" + std::to_string(i)));
        uids.push_back(phones.back()->newGuest("P" + std::to_string(i)));
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < kPhones; ++i) {
        // i is captured by value because the loop changes it. The vectors are shared by reference
        // but no longer grow, and each thread uses only its own phone and uid.
        threads.emplace_back([&, i] {
            // Each phone ends at 1000 * (i + 1), uploading its scores in a shuffled order.
            for (int k = 0; k < kUploads; ++k) {
                // 7 and 15 share no factor, so k * 7 % 15 takes each value from 0 to 14 once.
                // Phone 0 sends 1000, 930, 860, 940 and so on: its best goes first and no later
                // upload may lower it. The phones' ranges never overlap (860 to 1000, then 1860 to
                // 2000), so the final order is fixed however the threads interleave.
                long long score = 1000LL * (i + 1) - ((k * 7) % kUploads) * 10;
                EXPECT_EQ(phones[i]->uploadScore(uids[i], 1, score).errcode(), 0);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::vector<RankRow> expected;
    // Best first: i = 7 gives 8000 at rank 1, i = 0 gives 1000 at rank 8.
    for (int i = kPhones - 1; i >= 0; --i)
        expected.push_back({uids[i], 1000LL * (i + 1), kPhones - i});
    EXPECT_EQ(rankRows(phones[0]->rankPage(1, 1, 50)), expected);
    restartServer();
    // Read again after the restart, so the order must come from what was stored; this fresh client
    // has not logged in, as a board page needs no session.
    EXPECT_EQ(rankRows(client("phone-0")->rankPage(1, 1, 50)), expected);
}
