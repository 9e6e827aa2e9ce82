// The proofs of the best scores: the store in the writable folder (best per level, bounded,
// whole across a restart, damaged files dropped) and the upload that follows each best-score
// upload, against a stand-in server on loopback: its fields, its session, its zlib body, its
// retries with the score upload's back-off, and the answers that end it.
#include "RecordingServer.h"
#include "SNSFixture.h"

#include "LoopbackServers.h"
#include "autoplay/Replay.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "manager/UserDataManager.h"
#include "net/HttpClient.h"
#include "net/NetworkManager.h"
#include "support/TempDir.h"
#include "tavosns/SNSSettings.h"
#include "tavosns/ScoreProofs.h"
#include "tavosns/ZlibBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <zlib.h>

namespace {

// A recorded game with touches enough to be a real one.
std::string replayText(int touches, double startSeconds = 1'700'000'000.0) {
    Replay replay;
    replay.startSeconds = startSeconds;
    replay.player.bestScore = 120;
    for (int i = 0; i < touches; ++i) {
        replay.touches.push_back({i * 37L, ReplayTouch::BEGAN, 70.0f + static_cast<float>(i % 4) * 135.0f, 300.0f});
        replay.touches.push_back({i * 37L + 3, ReplayTouch::ENDED, 70.0f + static_cast<float>(i % 4) * 135.0f, 300.0f});
    }
    replay.frames = touches * 37L + 10;
    return writeReplay(replay);
}

// Bytes that do not compress.
std::string noise(size_t bytes, unsigned seed) {
    std::mt19937 random(seed);
    std::string text(bytes, ' ');
    for (char& c : text) c = static_cast<char>(random() & 0xff);
    return text;
}

// What zlib's own one-call inflater makes of the bytes (the server's side of the format).
std::string uncompressed(const std::string& bytes, size_t capacity) {
    std::string out(capacity, '\0');
    uLongf size = capacity;
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                   static_cast<uLong>(bytes.size())) != Z_OK)
        return "(not zlib)";
    out.resize(size);
    return out;
}

std::string fileContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// --- The store ------------------------------------------------------------------------------

class ScoreProofsTest : public ::testing::Test {
protected:
    std::string folder() const { return writable.path() + "score_proofs/"; }
    testsupport::ScopedWritableDir writable;
};

TEST_F(ScoreProofsTest, KeepsTheBestGameOfEachLevelAndReadsItBackAfterARestart) {
    const std::string first = replayText(20);
    const std::string later = replayText(30, 1'700'000'100.0);
    {
        CScoreProofs store(folder());
        store.load();
        EXPECT_TRUE(store.keep(1, 100, first));
        EXPECT_FALSE(store.keep(1, 100, later)) << "an equal score keeps the earlier game";
        EXPECT_FALSE(store.keep(1, 90, later));
        EXPECT_TRUE(store.keep(2, 40, later));
        for (const auto& [level, score] : std::vector<std::pair<int, int>>{{0, 10}, {251, 10}, {3, 0}, {3, -5}})
            EXPECT_FALSE(store.keep(level, score, first)) << level << " " << score;
    }
    CScoreProofs store(folder());
    store.load();
    EXPECT_EQ((std::vector<int>{1, 2}), store.levels());
    ASSERT_NE(store.find(1), nullptr);
    EXPECT_EQ(100, store.find(1)->score);
    EXPECT_EQ(first, uncompressed(store.find(1)->compressed, first.size() + 1));
    EXPECT_LT(store.find(1)->order, store.find(2)->order);
    // A better game replaces the proof; the order keeps counting up across runs.
    EXPECT_TRUE(store.keep(1, 150, later));
    EXPECT_EQ(later, uncompressed(store.find(1)->compressed, later.size() + 1));
    EXPECT_GT(store.find(1)->order, store.find(2)->order);
    store.drop(1);
    EXPECT_FALSE(std::filesystem::exists(store.pathOf(1)));
    EXPECT_EQ((std::vector<int>{2}), store.levels());
}

// One proof per level, none the server would refuse as too large, and a few hundred KiB in
// all: a new proof pushes out the ones kept longest.
TEST_F(ScoreProofsTest, TheStoreIsBoundedPerProofAndInAll) {
    CScoreProofs store(folder());
    store.load();
    EXPECT_FALSE(store.keep(1, 500, noise(CScoreProofs::MAX_PROOF_BYTES + 1024, 1))) << "too large compressed";
    EXPECT_FALSE(store.keep(1, 500, std::string(CScoreProofs::MAX_REPLAY_BYTES + 1, 'a'))) << "too long inflated";
    EXPECT_TRUE(store.levels().empty());

    const size_t each = 100 * 1024;
    for (int level = 1; level <= 5; ++level) {
        ASSERT_TRUE(store.keep(level, 100 * level, noise(each, static_cast<unsigned>(level)))) << level;
        EXPECT_LE(store.totalBytes(), CScoreProofs::MAX_TOTAL_BYTES) << level;
    }
    EXPECT_EQ((std::vector<int>{3, 4, 5}), store.levels()) << "the oldest gave way";
    EXPECT_FALSE(std::filesystem::exists(store.pathOf(1)));
    EXPECT_FALSE(std::filesystem::exists(store.pathOf(2)));
    // Replacing a level's proof with a larger one makes room for the difference only.
    ASSERT_TRUE(store.keep(4, 1000, noise(each + 20 * 1024, 9)));
    EXPECT_EQ((std::vector<int>{3, 4, 5}), store.levels());
    ASSERT_TRUE(store.keep(5, 1000, noise(each + 100 * 1024, 10)));
    EXPECT_EQ((std::vector<int>{4, 5}), store.levels());
    EXPECT_LE(store.totalBytes(), CScoreProofs::MAX_TOTAL_BYTES);
    // What is kept on disk reads back the same.
    CScoreProofs again(folder());
    again.load();
    EXPECT_EQ(store.levels(), again.levels());
    EXPECT_EQ(store.totalBytes(), again.totalBytes());
}

// A damaged proof file is removed with a log line when the store loads; the others stay.
TEST_F(ScoreProofsTest, ADamagedProofFileIsDroppedWithALogLineAndTheOthersStay) {
    struct Damage {
        const char* what;
        std::function<std::string(const std::string&)> change;
    };
    const std::vector<Damage> damages = {
        {"cut in half", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        {"a byte of the replay changed",
         [](const std::string& s) {
             std::string t = s;
             t[t.size() - 10] = static_cast<char>(t[t.size() - 10] ^ 0x20);
             return t;
         }},
        {"bytes added", [](const std::string& s) { return s + "more"; }},
        {"another level's header", [](const std::string& s) { return "score-proof 1 7" + s.substr(s.find(' ', 14)); }},
        {"a header of another format", [](const std::string& s) { return "score-proof 2" + s.substr(13); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"not a proof", [](const std::string&) { return std::string("<html>hello</html>\n"); }},
    };
    for (const Damage& damage : damages) {
        std::filesystem::remove_all(folder());
        {
            CScoreProofs store(folder());
            store.load();
            ASSERT_TRUE(store.keep(1, 100, replayText(5)));
            ASSERT_TRUE(store.keep(2, 200, replayText(6)));
            const std::string path = store.pathOf(2);
            const std::string changed = damage.change(fileContent(path));
            std::ofstream(path, std::ios::binary | std::ios::trunc) << changed;
        }
        engine::ScopedLogCapture log;
        CScoreProofs store(folder());
        store.load();
        EXPECT_EQ((std::vector<int>{1}), store.levels()) << damage.what;
        EXPECT_FALSE(std::filesystem::exists(store.pathOf(2))) << damage.what;
        EXPECT_TRUE(log.contains("level-2.proof is damaged")) << damage.what;
    }
}

TEST_F(ScoreProofsTest, AStoppedWriteLeavesTheProofBeforeAndNoTemporaryFile) {
    {
        CScoreProofs store(folder());
        store.load();
        ASSERT_TRUE(store.keep(1, 100, replayText(5)));
    }
    testsupport::TempDir scratch;
    std::ofstream(folder() + "level-1.proof.tmpAbC123", std::ios::binary) << "score-proof 1 1 900 5 3\nabc";
    std::ofstream(folder() + "notes.txt") << "the player's own file";
    CScoreProofs store(folder());
    store.load();
    ASSERT_NE(store.find(1), nullptr);
    EXPECT_EQ(100, store.find(1)->score);
    EXPECT_FALSE(std::filesystem::exists(folder() + "level-1.proof.tmpAbC123"));
    EXPECT_TRUE(std::filesystem::exists(folder() + "notes.txt")) << "only the store's own files are touched";
}

TEST(ZlibBytesTest, InflatesOnlyOneWholeStreamWithinItsCap) {
    const std::string text = replayText(50);
    const std::optional<std::string> packed = zlibbytes::compress(text);
    ASSERT_TRUE(packed.has_value());
    EXPECT_LT(packed->size(), text.size());
    EXPECT_EQ(text, zlibbytes::inflate(*packed, text.size()).value_or("(none)"));
    EXPECT_FALSE(zlibbytes::inflate(*packed, text.size() - 1).has_value()) << "past the cap";
    EXPECT_FALSE(zlibbytes::inflate(packed->substr(0, packed->size() - 1), text.size()).has_value()) << "cut";
    EXPECT_FALSE(zlibbytes::inflate(*packed + "x", text.size()).has_value()) << "bytes after the end";
    EXPECT_FALSE(zlibbytes::inflate("not zlib", 100).has_value());
    // A bomb: 64 MiB of zeros in a few KiB stops at the cap.
    const std::optional<std::string> bomb = zlibbytes::compress(std::string(64u << 20, '\0'));
    ASSERT_TRUE(bomb.has_value());
    EXPECT_LT(bomb->size(), 100u * 1024);
    EXPECT_FALSE(zlibbytes::inflate(*bomb, CScoreProofs::MAX_REPLAY_BYTES).has_value());
}

// --- The upload ------------------------------------------------------------------------------

constexpr const char* kProofAction = "uploadproof.action";
constexpr const char* kScoreAction = "uploadscore28.action";

class ProofUploadTest : public SNSFixture {
protected:
    void SetUp() override {
        SNSFixture::SetUp();
        server.start();
        startClient();
    }
    void startClient() {
        sns()->InitSNS(CSNSSettings::getInstance().getProductCode(), false);
    }
    void settle() {
        ASSERT_TRUE(nettest::pumpMainThread(
            [] { return CNetworkManager::getNewworkManager()->GetHttpRequestCount() == 0; }));
    }
    // A guest login through the server, which sets the session cookie.
    void logIn() {
        server.answer("logintest29.action", R"({"errcode":0,"status":{"uuid":41,"utype":1,"username":"Prover"}})");
        server.setCookie("logintest29.action", "sid=s3ss10n-41");
        sns()->ActionLogin29("Prover", 0);
        settle();
        ASSERT_TRUE(sns()->getIsLogined());
    }
    // Logged in without asking the server (for answers handed over directly).
    void loggedIn() {
        sns()->setIsLogined(true);
        me()->uid = 41;
    }
    // The game ended with a best score: the player data takes it, the proof store its replay.
    void finishBestGame(int level, int score, const std::string& replay) {
        me()->m_vScore[static_cast<size_t>(level - 1)] = score;
        sns()->KeepScoreProof(level, score, replay);
    }
    std::vector<RecordedRequest> requestsOf(const std::string& action) {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : server.requests())
            if (request.action == action) found.push_back(request);
        return found;
    }
    const CScoreProofs& store() { return sns()->GetProofUploads().store(); }
    // The answer of a score upload of the level, as the server gives it.
    void scoreUploadAnswered(int level, int score) {
        answer(RA_UPLOAD_SCORE,
               R"({"errcode":0,"status":{"level":)" + std::to_string(level) + R"(,"score":)" + std::to_string(score) +
                   R"(,"sort":1}})",
               level);
    }
    RecordingServer server;
};

// The proof goes after the best-score upload of its level has been answered, whether the game
// reached the store before the upload or after its answer; it carries the product code, the
// player, the level, the score and the session, and its replay part is the game's replay
// compressed with zlib. The score upload itself is unchanged. Answered, the proof is gone.
TEST_F(ProofUploadTest, TheProofFollowsItsScoreUploadWithItsFieldsSessionAndReplay) {
    logIn();
    struct Order {
        const char* what;
        int level;
        int score;
        bool gameFirst;
    };
    const std::vector<Order> orders = {
        {"the game handed over before the score upload", 1, 2000, true},
        {"the game handed over after the score upload's answer", 2, 3500, false},
    };
    for (const Order& order : orders) {
        const std::string replay = replayText(40 + order.level);
        if (order.gameFirst) finishBestGame(order.level, order.score, replay);
        sns()->ActionUploadScore(order.level, order.score);
        settle();
        if (!order.gameFirst) {
            EXPECT_TRUE(requestsOf(kProofAction).size() == static_cast<size_t>(order.level - 1)) << order.what;
            finishBestGame(order.level, order.score, replay);
            settle();
        }
        const std::vector<RecordedRequest> all = server.requests();
        size_t scoreAt = all.size();
        size_t proofAt = all.size();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].action == kScoreAction && all[i].fields.count("level") && all[i].fields.at("level") == std::to_string(order.level))
                scoreAt = i;
            if (all[i].action == kProofAction && all[i].parts.count("level") && all[i].parts.at("level").content == std::to_string(order.level))
                proofAt = i;
        }
        ASSERT_LT(scoreAt, all.size()) << order.what;
        ASSERT_LT(proofAt, all.size()) << order.what;
        EXPECT_LT(scoreAt, proofAt) << order.what;
        const RecordedRequest& score = all[scoreAt];
        EXPECT_EQ(4u, score.fields.size()) << "the score upload stays as it is";
        const RecordedRequest& proof = all[proofAt];
        EXPECT_EQ(CSNSSettings::getInstance().getProductCode(), proof.parts.at("ptcode").content);
        EXPECT_EQ("41", proof.parts.at("uuid").content);
        EXPECT_EQ(std::to_string(order.score), proof.parts.at("score").content);
        EXPECT_NE(std::string::npos, proof.cookie.find("sid=s3ss10n-41")) << order.what;
        ASSERT_TRUE(proof.parts.count("replay"));
        EXPECT_FALSE(proof.parts.at("replay").fileName.empty());
        EXPECT_EQ(replay, uncompressed(proof.parts.at("replay").content, replay.size() + 1)) << order.what;
        EXPECT_EQ(nullptr, store().find(order.level)) << "answered 0: dropped";
        EXPECT_FALSE(std::filesystem::exists(store().pathOf(order.level)));
    }
    EXPECT_EQ(2u, requestsOf(kProofAction).size());
}

// Never instead of the score upload: a proof whose score the server has not taken waits, and
// a proof below what the server keeps can never count and is dropped.
TEST_F(ProofUploadTest, AProofWaitsForItsScoreUploadAndOneBelowTheServersBestIsDropped) {
    logIn();
    finishBestGame(3, 800, replayText(12));
    // Other answers come and go: the level's score upload is not among them.
    scoreUploadAnswered(4, 800);
    sns()->ActionQueryMyAllScores();
    settle();
    EXPECT_TRUE(requestsOf(kProofAction).empty());
    ASSERT_NE(store().find(3), nullptr);
    // The server keeps a better score of the player's (another phone) on that level.
    std::string scores = R"({"errcode":0,"status":[0,0,1200)";
    for (int i = 3; i < 250; ++i) scores += ",0";
    scores += "]}";
    answer(RA_GET_SCORE_27, scores);
    settle();
    EXPECT_EQ(nullptr, store().find(3));
    EXPECT_TRUE(requestsOf(kProofAction).empty());
}

// A proof lives in the writable folder: after a restart it goes once the next login's list
// of scores shows the server keeps its score, or after the score upload that list calls for
// when the score upload was lost with the restart.
TEST_F(ProofUploadTest, AProofIsKeptAcrossARestartAndGoesAfterTheNextLogin) {
    // Logged out (no network at the end of the games): the proofs are kept, nothing is sent.
    const std::string taken = replayText(33);
    const std::string lost = replayText(21);
    finishBestGame(1, 2000, taken);
    finishBestGame(2, 900, lost);
    sns()->OnSaveUserCacheData();
    settle();
    ASSERT_EQ((std::vector<int>{1, 2}), store().levels());
    EXPECT_TRUE(server.requests().empty());

    CSNSManager::destroyInstance();
    CNetworkManager::destroyInstance();
    startClient();
    ASSERT_EQ((std::vector<int>{1, 2}), store().levels());
    EXPECT_EQ(2000, store().find(1)->score);
    EXPECT_EQ(900, store().find(2)->score);

    // The server took level 1's score before the restart; level 2's upload was lost.
    std::string scores = R"({"errcode":0,"status":[2000,0)";
    for (int i = 2; i < 250; ++i) scores += ",0";
    scores += "]}";
    server.answer("getscore27.action", scores);
    logIn();
    settle();
    const std::vector<RecordedRequest> uploads = requestsOf(kScoreAction);
    ASSERT_EQ(1u, uploads.size());
    EXPECT_EQ("2", uploads[0].fields.at("level"));
    const std::vector<RecordedRequest> proofs = requestsOf(kProofAction);
    ASSERT_EQ(2u, proofs.size());
    EXPECT_EQ(taken, uncompressed(proofs[0].parts.at("replay").content, taken.size() + 1));
    EXPECT_EQ(lost, uncompressed(proofs[1].parts.at("replay").content, lost.size() + 1));
    EXPECT_TRUE(store().levels().empty());
}

// "Try later", no session, an error page or a connection that drops: the proof stays and goes
// again with the score upload's back-off (5 s after the first failure), until it is taken.
TEST_F(ProofUploadTest, AFailedProofIsSentAgainWithTheBackOffUntilTaken) {
    engine::ScopedManualClock clock;
    nettest::CutConnectionServer cut;
    struct Failure {
        const char* what;
        std::string body; // empty: the connection drops mid-answer
        int status;
    };
    const std::vector<Failure> failures = {
        {"store failed", R"({"errcode":8})", 200},
        {"try later", R"({"errcode":9})", 200},
        {"busy front", R"({"errcode":9})", 503},
        {"no session", R"({"errcode":6})", 200},
        {"web page", "<html>portal</html>", 200},
        {"connection dropped", "", 0},
    };
    const auto pointAt = [](const std::string& url) {
        CSNSSettings::getInstance().setMainUrl(url);
        CNetworkManager::getNewworkManager()->SetNetChannel(ENM_NET_CHANNEL_MAIN);
    };
    loggedIn();
    int score = 1000;
    for (const Failure& failure : failures) {
        score += 100;
        const std::string replay = replayText(score / 100);
        if (failure.body.empty()) {
            pointAt(cut.url("/services/"));
        } else {
            server.answer(kProofAction, failure.body, failure.status);
        }
        finishBestGame(1, score, replay);
        scoreUploadAnswered(1, score);
        settle();
        ASSERT_NE(store().find(1), nullptr) << failure.what;
        EXPECT_TRUE(sns()->GetProofUploads().retries().hasWaiting()) << failure.what;
        const size_t sent = requestsOf(kProofAction).size();

        // The back-off is not over: another answer that shows the network works sends nothing.
        pointAt(server.baseUrl());
        server.answer(kProofAction, R"({"errcode":0,"status":{"state":"pending"}})");
        clock->advance(4.0);
        sns()->RetryFailedUploads(false);
        settle();
        EXPECT_EQ(sent, requestsOf(kProofAction).size()) << failure.what;
        clock->advance(1.5);
        sns()->RetryFailedUploads(false);
        settle();
        ASSERT_EQ(sent + 1, requestsOf(kProofAction).size()) << failure.what;
        EXPECT_EQ(replay, uncompressed(requestsOf(kProofAction).back().parts.at("replay").content, replay.size() + 1));
        EXPECT_EQ(nullptr, store().find(1)) << failure.what;
        EXPECT_FALSE(sns()->GetProofUploads().retries().hasWaiting()) << failure.what;
    }
}

// Taken (0), unreadable (1), too large (7) or already known (10): the proof is done, its file
// gone, and nothing sends it again.
TEST_F(ProofUploadTest, AProofAnsweredDoneIsDroppedAndNeverSentAgain) {
    struct Answer {
        const char* what;
        std::string body;
        int status;
    };
    const std::vector<Answer> answers = {
        {"taken, pending", R"({"errcode":0,"status":{"state":"pending"}})", 200},
        {"taken, verified", R"({"errcode":0,"status":{"state":"verified"}})", 200},
        {"unreadable", R"({"errcode":1})", 200},
        {"too large", R"({"errcode":7})", 413},
        {"already known", R"({"errcode":10})", 200},
    };
    loggedIn();
    int score = 100;
    for (const Answer& item : answers) {
        score += 10;
        server.answer(kProofAction, item.body, item.status);
        finishBestGame(1, score, replayText(score / 10));
        scoreUploadAnswered(1, score);
        settle();
        const size_t sent = requestsOf(kProofAction).size();
        EXPECT_EQ(nullptr, store().find(1)) << item.what;
        EXPECT_FALSE(std::filesystem::exists(store().pathOf(1))) << item.what;
        EXPECT_FALSE(sns()->GetProofUploads().retries().hasWaiting()) << item.what;
        sns()->RetryFailedUploads(true);
        scoreUploadAnswered(1, score);
        settle();
        EXPECT_EQ(sent, requestsOf(kProofAction).size()) << item.what;
    }
}

// A better game while the proof before it is on its way: the answer ends the earlier proof
// only, and the better one goes after its own score upload. One proof is in flight at a time.
TEST_F(ProofUploadTest, ABetterGameReplacesTheProofOnItsWayAndOneProofFliesAtATime) {
    loggedIn();
    server.delay(kProofAction, 300);
    finishBestGame(1, 2000, replayText(20));
    finishBestGame(2, 700, replayText(7));
    scoreUploadAnswered(1, 2000);
    scoreUploadAnswered(2, 700);
    EXPECT_EQ(1, sns()->GetProofUploads().inFlightLevel());
    EXPECT_EQ(1u, CNetworkManager::getNewworkManager()->GetHttpRequestCount());
    const std::string better = replayText(25);
    finishBestGame(1, 2600, better);
    settle();
    // Level 1's first proof, then level 2's; level 1's better proof waits for its score.
    std::vector<RecordedRequest> proofs = requestsOf(kProofAction);
    ASSERT_EQ(2u, proofs.size());
    EXPECT_EQ("2000", proofs[0].parts.at("score").content);
    EXPECT_EQ("700", proofs[1].parts.at("score").content);
    ASSERT_NE(store().find(1), nullptr);
    EXPECT_EQ(2600, store().find(1)->score);
    scoreUploadAnswered(1, 2600);
    settle();
    proofs = requestsOf(kProofAction);
    ASSERT_EQ(3u, proofs.size());
    EXPECT_EQ(better, uncompressed(proofs[2].parts.at("replay").content, better.size() + 1));
    EXPECT_TRUE(store().levels().empty());
}

// A damaged proof file found at start costs that proof only: the client starts, says so in
// the log, and the next best game is kept again.
TEST_F(ProofUploadTest, ADamagedProofFileAtStartIsDroppedAndTheClientRuns) {
    finishBestGame(1, 900, replayText(9));
    const std::string path = store().pathOf(1);
    const std::string whole = fileContent(path);
    CSNSManager::destroyInstance();
    CNetworkManager::destroyInstance();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 7);
    engine::ScopedLogCapture log;
    startClient();
    EXPECT_TRUE(store().levels().empty());
    EXPECT_TRUE(log.contains("is damaged"));
    finishBestGame(1, 900, replayText(9));
    EXPECT_NE(nullptr, store().find(1));
}

} // namespace
