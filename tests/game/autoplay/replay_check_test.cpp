// The score checker: a recorded game re-simulated headless is verified when the claim is its
// score, and every other case is refused with its fixed reason and the frame where it parted.
#include "GameSceneFixture.h"
#include "JitteredBotGame.h"

#include "autoplay/GameBot.h"
#include "autoplay/GameSession.h"
#include "autoplay/GameStateHash.h"
#include "autoplay/Replay.h"
#include "autoplay/ReplayCheck.h"
#include "autoplay/ReplayRecorder.h"
#include "autoplay/ScratchPlayerFolder.h"
#include "manager/ScoreManager.h"

#include "support/TempDir.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The path and the score both come from the build's definitions and belong together: a new stored
// game needs its own score beside it.
const char* const STORED_REPLAY = GAME_STORED_REPLAY;
constexpr int STORED_SCORE = GAME_STORED_REPLAY_SCORE;

// Uses EXPECT because an ASSERT cannot be used in a function that returns a value. After a failed
// load the caller still goes on with whatever the replay holds.
Replay storedGame() {
    Replay replay;
    EXPECT_TRUE(loadReplayFile(STORED_REPLAY, replay));
    return replay;
}

TEST(ReplayCheckTest, TheStoredGameIsVerifiedAtItsScoreAndRefusedAtAnother) {
    ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
    // A hash of 16 characters means the tables were read. The checker gives an empty one when they
    // were not.
    ASSERT_EQ(checker.tablesHash().size(), 16u);
    const Replay replay = storedGame();
    const std::string text = writeReplay(replay);

    // The claim is the board first, then the score.
    const ReplayVerdict honest = checker.check(text, ReplayClaim{1, STORED_SCORE});
    EXPECT_TRUE(honest.verified) << honest.reason << " at " << honest.partedFrame;
    EXPECT_EQ(honest.reason, "");
    EXPECT_EQ(honest.score, STORED_SCORE);
    EXPECT_GT(honest.level, 0);

    // The same checker again, a game after a game: the verdict does not depend on the first.
    const ReplayVerdict edited = checker.check(text, ReplayClaim{1, STORED_SCORE + 10});
    EXPECT_FALSE(edited.verified);
    EXPECT_EQ(edited.reason, "score differs");
    // The verdict carries the score the game really reached, not the one claimed: a claim ten
    // points too high still reports STORED_SCORE.
    EXPECT_EQ(edited.score, STORED_SCORE);
    EXPECT_GT(edited.partedFrame, 0);
    EXPECT_LE(edited.partedFrame, replay.frames);
}

TEST(ReplayCheckTest, AGameClaimedForAnotherBoardThanTheGamesIsRefused) {
    engine::ScopedLogCapture quiet;
    ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
    const std::string text = writeReplay(storedGame());
    // Each claim has the right score, so the board alone is what gets it refused.
    for (const int board : {0, 2, 250, -1}) {
        const ReplayVerdict verdict = checker.check(text, ReplayClaim{board, STORED_SCORE});
        EXPECT_FALSE(verdict.verified) << "board " << board;
        EXPECT_EQ(verdict.reason, "level differs") << "board " << board;
    }
    // The same text and the same checker pass with the right board, so the four refusals were not
    // about the recording.
    EXPECT_TRUE(checker.check(text, ReplayClaim{kScoreBoard, STORED_SCORE}).verified);
}

// The server checks beside threads that read the process environment: a check moves the
// engine's writable folder only, and puts back the one it found.
TEST(ReplayCheckTest, ACheckLeavesTheWritableFolderAndTheEnvironmentAsItFoundThem) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // This is the folder somebody chose, empty if none was. The end of the test needs to know
    // which, to put back either that choice or the default.
    const std::string before = files.chosenWritablePath();
    const char* env = std::getenv(engine::FileUtils::kWritableDirEnv);
    // Copied into an optional, so that an unset variable stays distinct from one set to an empty
    // value, and the text does not depend on getenv's pointer staying valid.
    const std::optional<std::string> envBefore = env ? std::optional<std::string>(env) : std::nullopt;
    ScratchPlayerFolder own;
    ASSERT_FALSE(own.make("stackfall-check-own-").empty());
    // Choose a folder first, so that there is a definite one for the checker to put back.
    files.setWritablePath(own.path());
    {
        // The checker lives in its own block: the comparisons below run after its destructor as
        // well as after the check.
        ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
        EXPECT_TRUE(checker.check(writeReplay(storedGame()), ReplayClaim{kScoreBoard, STORED_SCORE}).verified);
    }
    // The folder was set without a trailing slash and is read back with one.
    EXPECT_EQ(files.getWritablePath(), own.path() + "/");
    env = std::getenv(engine::FileUtils::kWritableDirEnv);
    EXPECT_EQ(env ? std::optional<std::string>(env) : std::nullopt, envBefore);
    if (before.empty()) files.resetWritablePath();
    else files.setWritablePath(before);
}

// A checker killed mid-game (a worker stopped with SIGKILL) cannot remove its scratch folder:
// the next checker removes every one whose process is gone, and nothing else.
TEST(ReplayCheckTest, ScratchFoldersOfCheckersNoLongerRunningAreRemovedByTheNextOne) {
    // With TMPDIR pointing here, the folder listing below holds only what this test and its
    // checker make.
    testsupport::TempDir temporary;
    const char* before = std::getenv("TMPDIR");
    const std::optional<std::string> tmpBefore = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("TMPDIR", temporary.path().c_str(), 1);
    // A child that exits at once and is then waited for gives the number of a process that has
    // ended. Without the wait it would remain as a zombie, which still holds its number.
    const pid_t gone = ::fork();
    // _exit skips the exit handlers and the buffered output the child inherited from the test
    // program.
    if (gone == 0) ::_exit(0);
    // A failed fork returns -1, which waitpid would take to mean any child.
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    namespace fs = std::filesystem;
    const fs::path root = temporary.path();
    // The file lies one folder deeper, so removing such a folder has to be recursive.
    const auto folderWithAFile = [](const fs::path& folder) {
        fs::create_directories(folder / "sub");
        std::ofstream(folder / "sub" / "store.db") << "x";
    };
    // The parent process is running for certain and is not the test's own process, which the
    // checker below uses for its own folder.
    const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());
    folderWithAFile(root / ("stackfall-check-" + dead + "-a1B2c3"));
    folderWithAFile(root / ("stackfall-check-" + alive + "-d4E5f6"));
    folderWithAFile(root / ("stackfall-replay-" + dead + "-g7H8i9"));
    folderWithAFile(root / "elsewhere");
    // The link's name fits a dead checker's folder, but it points at a folder that is not scratch.
    // Neither the link nor what it points at may go.
    fs::create_directory_symlink(root / "elsewhere", root / ("stackfall-check-" + dead + "-linked"));
    const auto names = [&] {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(root)) found.insert(entry.path().filename().string());
        return found;
    };
    // What must survive: a running process's folder, a folder with another prefix even though its
    // process is gone, an unrelated folder, and the link.
    const std::set<std::string> kept = {"stackfall-check-" + alive + "-d4E5f6", "stackfall-replay-" + dead + "-g7H8i9",
                                        "elsewhere", "stackfall-check-" + dead + "-linked"};
    {
        // Making the checker is what clears the old folders: the listing is taken before any game
        // is checked.
        ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
        std::set<std::string> found = names();
        EXPECT_EQ(found.count("stackfall-check-" + dead + "-a1B2c3"), 0u);
        size_t own = 0;
        // Counts the names that begin with this process's prefix. rfind from position 0 matches
        // only at the start of the name.
        for (const std::string& name : found)
            if (name.rfind("stackfall-check-" + std::to_string(::getpid()) + "-", 0) == 0) ++own;
        EXPECT_EQ(own, 1u);
        EXPECT_TRUE(checker.check(writeReplay(storedGame()), ReplayClaim{kScoreBoard, STORED_SCORE}).verified);
    }
    // An exact comparison after the checker is gone: its own folder has been removed too, and
    // nothing else was added or lost.
    EXPECT_EQ(names(), kept);
    EXPECT_TRUE(fs::exists(root / "elsewhere" / "sub" / "store.db"));
    // A variable that was unset before is unset again rather than left empty.
    if (tmpBefore) ::setenv("TMPDIR", tmpBefore->c_str(), 1);
    else ::unsetenv("TMPDIR");
}

TEST(ReplayCheckTest, UnreadableAndOverlongReplaysAreRefusedWithoutPlaying) {
    engine::ScopedLogCapture quiet;
    ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
    const ReplayVerdict garbage = checker.check("not a replay\n", ReplayClaim{1, 100});
    EXPECT_FALSE(garbage.verified);
    EXPECT_EQ(garbage.reason, "unreadable");
    // The reason is one of a fixed set of words, while the detail names the line that could not be
    // read.
    EXPECT_EQ(garbage.detail, "line 1: not a replay file");

    const Replay replay = storedGame();
    ReplayCheckLimits limits;
    // One frame fewer than the recording has, the closest limit that must still refuse it.
    limits.maxFrames = replay.frames - 1;
    const ReplayVerdict overlong = checker.check(writeReplay(replay), ReplayClaim{1, STORED_SCORE}, limits);
    EXPECT_FALSE(overlong.verified);
    EXPECT_EQ(overlong.reason, "too long");
    // The frame reported is the limit itself, not the recording's length.
    EXPECT_EQ(overlong.partedFrame, limits.maxFrames);
}

TEST(ReplayCheckTest, TablesThatCannotBeReadVerifyNothing) {
    engine::ScopedLogCapture quiet;
    ReplayChecker checker("/nonexistent-assets-folder/");
    EXPECT_EQ(checker.tablesHash(), "");
    // The recording and the claim are both good, so only the tables can stand in the way.
    const ReplayVerdict verdict = checker.check(writeReplay(storedGame()), ReplayClaim{1, STORED_SCORE});
    EXPECT_FALSE(verdict.verified);
    EXPECT_EQ(verdict.reason, "unknown tables");
}

} // namespace

namespace scenetest {
namespace {

// A bot game recorded as a phone records it: uneven frame times (a seeded jitter between a
// half and twice the frame interval), so that the clock the game seeds its shots from and the
// Director's dt differ from frame to frame.
class JitteredGameTest : public GameSceneTest {
protected:
    // The end of the game as it was played live, copied out of the shared managers before the
    // scene is torn down and the replay changes them.
    struct LiveEnd {
        uint64_t hash = 0;
        int score = 0;
        int level = 0;
        int coins = 0;
    };

    static Replay recordJitteredGame(LiveEnd& end) {
        JitteredBotGame game(START_SECONDS + 0.375, FRAME, 25);
        // At most 60 * 60 * 20 = 72000 frames, twenty minutes at sixty a second. A bot still alive
        // then fails the check for a loss below.
        for (long ran = 0; ran < 60L * 60 * 20 && !GameSession::isLost(); ++ran) game.session().step(game.nextStep());
        const Replay recorded = game.stop();
        EXPECT_TRUE(GameSession::isLost());
        end.hash = hashGameState(*DataManager::getGameScenInstance());
        end.score = ScoreManager::getInstance()->getScore();
        end.level = DataManager::getGameScenInstance()->getCurrLevel();
        end.coins = ScoreManager::getInstance()->getCoin();
        return recorded;
    }
};

// One line of the text replaced: the first line starting with `key` and, when given, holding
// `holding`, by what `edit` makes of it.
std::string editLine(const std::string& text, const std::string& key, const std::function<std::string(const std::string&)>& edit,
                     size_t skip = 0) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        // skip goes down only on lines that start with the key, since the second condition is not
        // evaluated for others. With skip 2 the first two matches lower it to 0 and the third is
        // edited. The line is cut without its newline, which stays at the front of the rest.
        if (line.rfind(key + " ", 0) == 0 && skip-- == 0)
            return text.substr(0, at) + edit(line) + text.substr(end);
        at = end + 1;
    }
    // Without a match the test fails here and the text goes back unedited.
    ADD_FAILURE() << "no line " << key;
    return text;
}

// Fields count from 0, which is the key: field 1 of "final 90 4" set to "130" gives "final 130 4".
// Runs of spaces become one, and a field past the end throws.
std::string withField(const std::string& line, size_t field, const std::string& value) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    fields.at(field) = value;
    std::string joined;
    for (const std::string& word : fields) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

TEST_F(JitteredGameTest, AnUnevenGameReplaysExactlyAndEveryEditIsRefusedWhereItParts) {
    LiveEnd live;
    const Replay recorded = recordJitteredGame(live);
    ASSERT_GT(recorded.touches.size(), 20u);
    // The jitter is in the file: far more runs than one, and seed reads at the shots.
    ASSERT_GT(recorded.steps.size(), 1000u);
    ASSERT_GT(recorded.seedReads.size(), 5u);
    ASSERT_TRUE(recorded.final.present);
    EXPECT_EQ(recorded.final.stateHash, live.hash);
    const std::string text = writeReplay(recorded);

    // Played back through the file by the session: the same end, and never parted.
    Replay read;
    std::string error;
    ASSERT_TRUE(parseReplay(text, read, &error)) << error;
    {
        // The live game has just been lost. Playback needs a new scene, or it would start from
        // that end.
        TearDown();
        SetUp();
        // The player, start clock and frame interval come from the file, as the game depends on
        // all three.
        GameSession session(read.player, read.startSeconds, read.frameSeconds);
        session.start();
        session.play(read);
        while (session.frame() < read.frames && !GameSession::isLost()) session.step();
        // -1 means the playback never parted from the recording.
        EXPECT_EQ(session.partedFrame(), -1);
        // The loop also stops at a loss, so this shows the loss did not come earlier than
        // recorded.
        EXPECT_EQ(session.frame(), read.frames);
        EXPECT_EQ(hashGameState(*dm()), live.hash);
        EXPECT_EQ(ScoreManager::getInstance()->getScore(), live.score);
        EXPECT_EQ(dm()->getCurrLevel(), live.level);
        EXPECT_EQ(ScoreManager::getInstance()->getCoin(), live.coins);
    }

    // Frames of the edits below, to say where each must part.
    // A tap in the middle of the game (its press and its release) moved to another column.
    size_t tap = recorded.touches.size() / 2;
    while (recorded.touches[tap].phase != ReplayTouch::BEGAN) ++tap;
    const ReplayTouch& editedTouch = recorded.touches[tap];
    // Picks the far side of x = 270: a tap at 120 moves to 400, one at 300 moves to 100.
    const std::string otherColumn = editedTouch.x < 270 ? "400" : "100";
    const auto moveTouch = [&](const std::string& l) { return withField(l, 3, otherColumn); };
    // The index in recorded.touches serves as the number of touch lines to skip. The press and the
    // following entry, its release, get the same x, so the edit remains a tap and does not become
    // a drag.
    const std::string movedTap = editLine(editLine(text, "touch", moveTouch, tap), "touch", moveTouch, tap + 1);
    const ReplaySeedRead& editedSeed = recorded.seedReads[recorded.seedReads.size() / 2];
    // States are compared at intervals, so an edit at frame f may be noticed anywhere from f to f
    // + every. That is the range the state rows allow.
    const long every = ReplayRecorder::CHECK_EVERY;
    // An empty reason means the row must be verified. The two parted frames are an inclusive
    // range, with -1 to -1 where no frame is named.
    struct Case {
        const char* what;
        std::string text;
        int claim;
        long maxFrames;
        const char* reason;
        long partedFrom;
        long partedTo;
    };
    const long end = recorded.frames;
    const long noLimit = ReplayCheckLimits().maxFrames;
    // The edited final score is claimed as well, so file and claim agree and only playing the game
    // tells them apart. The shot seed moves by just 17, which shows in the state and not as a
    // clock difference. The shifted start clocks leave the recorded shots alone, so the two come
    // apart.
    const std::vector<Case> cases = {
        {"honest", text, live.score, noLimit, "", -1, -1},
        {"edited claim", text, live.score + 40, noLimit, "score differs", end, end},
        {"edited final score, claimed",
         editLine(text, "final", [&](const std::string& l) { return withField(l, 1, std::to_string(live.score + 40)); }),
         live.score + 40, noLimit, "score differs", end, end},
        {"edited final hash", editLine(text, "final", [](const std::string& l) { return withField(l, 4, "0123456789abcdef"); }),
         live.score, noLimit, "state differs", end, end},
        {"edited touch: another column", movedTap, live.score, noLimit, "state differs", editedTouch.frame, editedTouch.frame + every},
        {"edited shot seed",
         editLine(
             text, "seed", [&](const std::string& l) { return withField(l, 3, std::to_string(editedSeed.value + 17)); },
             recorded.seedReads.size() / 2),
         live.score, noLimit, "state differs", editedSeed.frame, editedSeed.frame + every},
        {"start clock later than the shots", editLine(text, "start", [](const std::string& l) { return withField(l, 1, "1700000005.375"); }),
         live.score, noLimit, "clock differs", 0, end},
        {"start clock a little earlier: another deal", editLine(text, "start", [](const std::string& l) { return withField(l, 1, "1699999999.775"); }),
         live.score, noLimit, "state differs", 0, 0},
        // Every shot then reads the clock later than the steps put it, with no trip away.
        {"start clock earlier than the shots", editLine(text, "start", [](const std::string& l) { return withField(l, 1, "1699999995.375"); }),
         live.score, noLimit, "clock differs", 0, end},
        {"unknown tables", editLine(text, "tables", [](const std::string& l) { return withField(l, 1, "00000000deadbeef"); }),
         live.score, noLimit, "unknown tables", -1, -1},
        {"over the frame limit", text, live.score, end - 1, "too long", end - 1, end - 1},
        {"truncated", text.substr(0, text.size() / 2), live.score, noLimit, "unreadable", -1, -1},
    };
    // One checker takes all the rows in turn, so each verdict after the first also shows that the
    // games before it left nothing behind.
    ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
    engine::ScopedLogCapture quiet;
    for (const Case& c : cases) {
        ReplayCheckLimits limits;
        limits.maxFrames = c.maxFrames;
        const ReplayVerdict verdict = checker.check(c.text, ReplayClaim{1, c.claim}, limits);
        EXPECT_EQ(verdict.verified, std::string(c.reason).empty()) << c.what;
        EXPECT_EQ(verdict.reason, c.reason) << c.what << " (" << verdict.detail << ")";
        EXPECT_GE(verdict.partedFrame, c.partedFrom) << c.what;
        EXPECT_LE(verdict.partedFrame, c.partedTo) << c.what;
        // The game's real score and level are compared only for a verified row. Some refused rows,
        // such as the truncated one, are never played.
        if (verdict.verified) {
            EXPECT_EQ(verdict.score, live.score);
            EXPECT_EQ(verdict.level, live.level);
        }
    }
}

} // namespace
} // namespace scenetest
