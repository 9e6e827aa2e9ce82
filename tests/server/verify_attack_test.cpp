// Attacks on the world board, each met by re-playing the game with the game's own checker in
// the server: the recorded bot game is verified at its score, and every edit of it (the
// score claimed, the touches, the start clock), a game past the frame limit and a replay that
// is no replay are rejected with their reason. Each attacker's claimed best stays pending and
// off the board.
#include "ChildProcess.h"
#include "ProofFixture.h"
#include "Classes/platform/GameRandom.h"

#include "server/verify/CheckerJudge.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace servertest {
namespace {

using gameserver::ProofState;

class VerifyAttackTest : public ProofFixture {
protected:
    gameserver::ReplayJudgeFactory judge() override { return gameChecker(60L * 60 * 30); }
};

TEST_F(VerifyAttackTest, TheBotsGameIsVerifiedAndEveryEditIsRejected) {
    const std::string honest = storedReplayText();
    ASSERT_NE(honest.find("\nstart 1700000000\n"), std::string::npos);
    const std::string tap = "\ntouch 4272 began 336.25 200\ntouch 4273 ended 336.25 200\n";
    ASSERT_NE(honest.find(tap), std::string::npos);
    struct Attack {
        const char* what;
        std::string replay;
        long long claimed;
        std::vector<std::string> reasons; // any of these
    };
    const std::vector<Attack> attacks = {
        {"edited touches",
         replacedOnce(honest, tap, "\ntouch 4272 began 71.25 200\ntouch 4273 ended 71.25 200\n"),
         kStoredReplayScore,
         {"score differs", "state differs"}},
        {"an edited start clock", replacedOnce(honest, "\nstart 1700000000\n", "\nstart 1700000777\n"), kStoredReplayScore, {"score differs", "state differs"}},
        {"a game past the frame limit", replacedOnce(honest, "\nframes 29476\n", "\nframes 200000\n"), kStoredReplayScore, {"too long"}},
        {"garbage that inflates", std::string(10000, 'x'), kStoredReplayScore, {"unreadable"}},
    };
    const int player = playerWithProof("bot", kStoredReplayScore, honest);
    ASSERT_GT(player, 0);
    std::vector<int> attackers;
    for (std::size_t i = 0; i < attacks.size(); ++i) {
        int code = -1;
        attackers.push_back(playerWithProof("cheat-" + std::to_string(i), attacks[i].claimed, attacks[i].replay, &code));
        ASSERT_EQ(code, 0) << attacks[i].what;
    }

    auto verdict = verdictOf(honest);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->state, ProofState::Verified) << verdict->reason << " at " << verdict->partedFrame;
    for (std::size_t i = 0; i < attacks.size(); ++i) {
        auto refused = verdictOf(attacks[i].replay);
        ASSERT_TRUE(refused) << attacks[i].what;
        EXPECT_EQ(refused->state, ProofState::Rejected) << attacks[i].what;
        EXPECT_NE(std::find(attacks[i].reasons.begin(), attacks[i].reasons.end(), refused->reason),
                  attacks[i].reasons.end())
            << attacks[i].what << ": " << refused->reason;
    }
    // Where an edited game parted from the recording is kept; a game too long never ran.
    EXPECT_GT(verdictOf(attacks[0].replay)->partedFrame, 0);
    EXPECT_EQ(verdictOf(attacks[2].replay)->partedFrame, 60L * 60 * 30);

    ASSERT_TRUE(waitUntil([&] { return !rankRows(client("reader")->rankPage(1, 1, 50)).empty(); }));
    EXPECT_EQ(rankRows(client("reader")->rankPage(1, 1, 50)),
              (std::vector<RankRow>{{player, kStoredReplayScore, 1}}));
    for (int cheat : attackers) {
        HttpAnswer own = client("reader")->playerRank(1, cheat);
        EXPECT_TRUE(own.statusMember()->HasMember("pending")) << own.body;
    }
    EXPECT_FALSE(client("reader")->playerRank(1, player).statusMember()->HasMember("pending"));
}

TEST_F(VerifyAttackTest, AGameClaimedAboveItsScoreIsRejectedAndItsCopiesAreKnown) {
    const std::string game = storedReplayText();
    int code = -1;
    ASSERT_GT(playerWithProof("cheat", kStoredReplayScore + 10, game, &code), 0);
    ASSERT_EQ(code, 0);
    auto verdict = verdictOf(game);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->state, ProofState::Rejected);
    EXPECT_EQ(verdict->reason, "score differs");
    EXPECT_GT(verdict->partedFrame, 0);
    // The same game again, dressed up where the reader does not look: still known.
    const std::string dressings[][2] = {
        {"\nstart ", "\n# my own game\nstart "},
        {"\nframes 29476\n", "\n\nframes 29476\n"},
        {"\nframes 29476\n", "\nframes 29476\r\n"},
        {"\nframes 29476\n", "\nframes   29476\n"},
    };
    int copier = 0;
    for (const auto& [from, to] : dressings) {
        const std::string dressed = replacedOnce(game, from, to);
        ASSERT_NE(dressed, game);
        int copied = -1;
        playerWithProof("copier-" + std::to_string(++copier), kStoredReplayScore, dressed, &copied);
        EXPECT_EQ(copied, 10) << to;
    }
    EXPECT_TRUE(rankRows(client("reader")->rankPage(1, 1, 50)).empty());
}

// The game uploads its best score to board 1 only: its honest game claimed for another board
// is rejected, and that board shows nothing.
TEST_F(VerifyAttackTest, AnHonestGameClaimedForAnotherBoardIsRejected) {
    auto phone = client("board-hopper");
    const int uid = phone->newGuest("Pboard-hopper");
    ASSERT_GT(uid, 0);
    ASSERT_EQ(phone->uploadScore(uid, 2, kStoredReplayScore).errcode(), 0);
    const std::string game = storedReplayText();
    ASSERT_EQ(phone->uploadProof(uid, 2, kStoredReplayScore, zlibCompressed(game)).errcode(), 0);
    auto verdict = verdictOf(game);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->state, ProofState::Rejected);
    EXPECT_EQ(verdict->reason, "level differs");
    EXPECT_TRUE(rankRows(client("reader")->rankPage(2, 1, 50)).empty());
}

// A game the desktop game records now (version 2: its tables' hash, every clock read it seeds
// from, its final score), played by the bot headless without a game server.
std::string recordedBotGame(const std::string& folder) {
    const std::string file = folder + "game.replay";
    ChildProcess game({STACKFALL_GAME_PATH, "--headless", "--autoplay", "4", "--record", file, "--writable",
                       folder + "player", "--server", "http://127.0.0.1:9/services/"});
    if (game.exitStatus() != 0) return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A shot's clock read moved later by less than the second the checker allows a phone's clock,
// to a value whose draw gives the shot another colour whatever the stage's colour count (two to
// eight): a shift that happened to draw the same colour would replay the very same game.
long long otherColourClock(long long clock) {
    const long long recorded = GameRandom(static_cast<unsigned>(clock)).next();
    for (long long moved = clock + 1; moved < clock + 1000; ++moved) {
        const long long apart = GameRandom(static_cast<unsigned>(moved)).next() - recorded;
        bool otherColour = true;
        for (int colours = 2; colours <= 8; ++colours) otherColour = otherColour && apart % colours != 0;
        if (otherColour) return moved;
    }
    return clock + 1000;
}

// The first line of the text that starts with the key, without it; empty when none.
std::string lineValue(const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\n" + key + " ");
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size() + 2;
    return text.substr(from, text.find('\n', from) - from);
}

TEST_F(VerifyAttackTest, AGameRecordedTodayIsVerifiedAndOnlyWithTheServersTables) {
#if defined(__SANITIZE_THREAD__)
    // The whole game played and drawn under the thread sanitizer takes longer than the test may
    // (over five minutes for its seven thousand frames); the server's side of it, the queue and
    // the checker, runs here in the other verification tests, and this one in the other builds.
    GTEST_SKIP() << "a whole recorded game is too slow under the thread sanitizer";
#endif
    const std::string game = recordedBotGame(dir().path());
    ASSERT_EQ(game.rfind("stackfall-replay 2\n", 0), 0u) << game.substr(0, 200);
    const std::string tables = lineValue(game, "tables");
    const std::string finalLine = lineValue(game, "final");
    const std::string seedRead = lineValue(game, "seed");
    ASSERT_EQ(tables.size(), 16u);
    ASSERT_FALSE(seedRead.empty());
    const long long score = std::stoll(finalLine.substr(0, finalLine.find(' ')));
    ASSERT_GT(score, 0);

    const std::string otherTables = replacedOnce(game, "\ntables " + tables + "\n", "\ntables 0123456789abcdef\n");
    // The first clock read the game seeded from (a shot's), moved to one that draws another
    // colour.
    ASSERT_NE(seedRead.find(" shot "), std::string::npos) << seedRead;
    const std::string shot = seedRead.substr(0, seedRead.rfind(' ') + 1);
    const long long clock = std::stoll(seedRead.substr(seedRead.rfind(' ') + 1));
    const std::string otherSeed = replacedOnce(game, "\nseed " + seedRead + "\n",
                                               "\nseed " + shot + std::to_string(otherColourClock(clock)) + "\n");
    ASSERT_NE(otherSeed, game);
    const int player = playerWithProof("bot", score, game);
    ASSERT_GT(playerWithProof("cheat-1", score, otherTables), 0);
    ASSERT_GT(playerWithProof("cheat-2", score, otherSeed), 0);

    auto honest = verdictOf(game);
    ASSERT_TRUE(honest);
    EXPECT_EQ(honest->state, ProofState::Verified) << honest->reason << " at " << honest->partedFrame;
    auto tablesVerdict = verdictOf(otherTables);
    ASSERT_TRUE(tablesVerdict);
    EXPECT_EQ(tablesVerdict->state, ProofState::Rejected);
    EXPECT_EQ(tablesVerdict->reason, "unknown tables");
    auto seedVerdict = verdictOf(otherSeed);
    ASSERT_TRUE(seedVerdict);
    EXPECT_EQ(seedVerdict->state, ProofState::Rejected);
    EXPECT_FALSE(seedVerdict->reason.empty());
    ASSERT_TRUE(waitUntil([&] { return !rankRows(client("reader")->rankPage(1, 1, 50)).empty(); }));
    EXPECT_EQ(rankRows(client("reader")->rankPage(1, 1, 50)), (std::vector<RankRow>{{player, score, 1}}));
}

// A server whose tables are not those of the game that was recorded: nothing verifies.
class UnknownTablesTest : public ProofFixture {
protected:
    gameserver::ReplayJudgeFactory judge() override {
        return gameserver::checkerJudgeFactory(dir().file("no-such-assets/"), 60L * 60 * 30);
    }
};

TEST_F(UnknownTablesTest, AReplayForTablesTheServerDoesNotKnowIsRejected) {
    const std::string honest = storedReplayText();
    ASSERT_GT(playerWithProof("bot", kStoredReplayScore, honest), 0);
    auto verdict = verdictOf(honest);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->state, ProofState::Rejected);
    EXPECT_EQ(verdict->reason, "unknown tables");
}

} // namespace
} // namespace servertest
