// The desktop game as a program: a headless autoplay run passes through the launch, welcome,
// shop and playing scenes and writes a screenshot of each with a summary; without a display,
// plain stackfall says how to run headless.
#include "support/StackfallRun.h"
#include "support/TempDir.h"

#include "autoplay/MonkeyEvents.h"
#include "autoplay/Replay.h"
#include "autoplay/ReplayCheck.h"
#include "manager/UserDataManager.h"
#include "platform/Base64.h"

#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

// Runs the game with the arguments in a clean environment of its own (no display, a fresh
// writable folder); returns the exit code and fills the captured output.
int runGame(const testsupport::TempDir& dir, const std::string& args, std::string* output) {
    return testsupport::runStackfall(STACKFALL_PATH, "GAME_WRITABLE_DIR=" + dir.file("data"), args,
                                     dir.file("output.txt"), output);
}

TEST(StackfallRun, HeadlessAutoplayPassesEveryFrontEndSceneAndWritesItsScreenshots) {
    testsupport::TempDir dir;
    std::string output;
    ASSERT_EQ(runGame(dir, "--headless --seed 1700000000 --autoplay 4 --shots " + dir.file("shots"), &output), 0)
        << output.substr(output.size() > 2000 ? output.size() - 2000 : 0);
    for (const char* shot : {"01-launch.png", "02-welcome.png", "03-shop.png", "04-playing.png"})
        EXPECT_TRUE(exists(dir.file("shots/") + shot)) << shot;
    const std::string summary = readFile(dir.file("shots/summary.txt"));
    for (const char* line : {"score: ", "level: ", "coins: ", "frames per second: ", "peak resident memory: "})
        EXPECT_NE(summary.find(line), std::string::npos) << line << " in\n"
                                                         << summary;
    EXPECT_NE(output.find("frames per second"), std::string::npos);
    // After the game: the local game server, a guest login and the world rank board holding the
    // player's own row. The pilot gives up after the time to play (following the skill guide
    // when it opens meanwhile), so the game is lost, its best score kept and, once the local
    // server has played the game's replay again, verified and ranked first on its fresh board.
    EXPECT_NE(summary.find("game lost: yes\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("rank board rows: 1\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("own row: Autopilot rank 1\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("own score: verified\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("-rank.png"), std::string::npos) << summary;
    // The player's data went to the folder given, not the user's own.
    struct stat folder {};
    EXPECT_EQ(stat(dir.file("data").c_str(), &folder), 0);
}

// The "name: value" line of a summary, or empty.
std::string summaryValue(const std::string& summary, const std::string& name) {
    size_t at = summary.find(name + ": ");
    if (at == std::string::npos) return {};
    size_t end = summary.find('\n', at);
    return summary.substr(at + name.size() + 2, end - at - name.size() - 2);
}

// A player folder as a player leaves it: coins and a best score in the store.
void writePlayerFolder(const std::string& folder, int coins, int bestScore) {
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    engine::KeyValueStore store(folder + "/" + engine::KeyValueStore::kFileName);
    const auto key = [](const char* name) { return encodeBase64(reinterpret_cast<const unsigned char*>(name), std::strlen(name)); };
    ASSERT_TRUE(store.setStringForKey(key(UserDataManager::KEY_COIN), encodeInt2String(coins)));
    ASSERT_TRUE(store.setStringForKey(key(UserDataManager::KEY_MAX_INTEGRAL), encodeInt2String(bestScore)));
}

// The coins and best score the folder's store holds, as the next game would read them.
std::pair<int, int> readPlayerFolder(const std::string& folder) {
    engine::KeyValueStore store(folder + "/" + engine::KeyValueStore::kFileName);
    const auto read = [&store](const char* name) {
        const std::string key = encodeBase64(reinterpret_cast<const unsigned char*>(name), std::strlen(name));
        return decodeString2Int(store.getStringForKey(key), -1);
    };
    return {read(UserDataManager::KEY_COIN), read(UserDataManager::KEY_MAX_INTEGRAL)};
}

TEST(StackfallRun, ARecordedGameReplaysToTheSameScoreLevelAndCoins) {
    testsupport::TempDir dir;
    std::string played, replayed;
    const std::string replay = dir.file("game.replay");
    ASSERT_EQ(runGame(dir, "--headless --seed 1700000000 --autoplay 12 --record " + replay, &played), 0);
    const std::string score = summaryValue(played, "score");
    ASSERT_FALSE(score.empty()) << played;
    EXPECT_NE(score, "0") << "the bot should have scored in 12 seconds";
    // Played back in a process of its own, from a fresh player folder.
    testsupport::TempDir other;
    ASSERT_EQ(runGame(other, "--headless --replay " + replay, &replayed), 0) << replayed;
    EXPECT_EQ(summaryValue(replayed, "score"), score);
    EXPECT_EQ(summaryValue(replayed, "level"), summaryValue(played, "level"));
    EXPECT_EQ(summaryValue(replayed, "coins"), summaryValue(played, "coins"));
    // The player's own folder (500 coins, a best far above the recorded game's) is neither
    // what the replay starts from nor where it leaves its coins; nor is a folder named for it.
    testsupport::TempDir real;
    writePlayerFolder(real.file("data"), 500, 10000000);
    ASSERT_EQ(runGame(real, "--headless --replay " + replay, &replayed), 0) << replayed;
    EXPECT_EQ(summaryValue(replayed, "score"), score);
    EXPECT_EQ(summaryValue(replayed, "coins"), summaryValue(played, "coins"));
    EXPECT_EQ(readPlayerFolder(real.file("data")), std::make_pair(500, 10000000));
    testsupport::TempDir named;
    writePlayerFolder(named.file("mine"), 500, 10000000);
    ASSERT_EQ(runGame(real, "--headless --replay " + replay + " --writable " + named.file("mine"), &replayed), 0)
        << replayed;
    EXPECT_EQ(summaryValue(replayed, "score"), score) << "the named folder's best score changed the game";
    EXPECT_EQ(readPlayerFolder(real.file("data")), std::make_pair(500, 10000000));
}

// From this start clock the bot cannot lose within its give-up time and leaves the game for the
// welcome screen, where it taps on: the recording ends where the game was left, so that none of
// those taps plays back as a shot, and the score checker verifies the game.
TEST(StackfallRun, AGameTheBotLeavesBeforeItsLossIsRecordedUpToTheLeavingAndVerified) {
    testsupport::TempDir dir;
    std::string played;
    const std::string file = dir.file("left.replay");
    ASSERT_EQ(runGame(dir, "--headless --seed 1798864923 --autoplay 4 --record " + file + " --server http://127.0.0.1:9/services/",
                      &played),
              0)
        << played;
    EXPECT_EQ(summaryValue(played, "game lost"), "no") << "the bot lost: this start clock no longer makes a game it leaves";
    const std::string text = readFile(file);
    Replay replay;
    ASSERT_TRUE(parseReplay(text, replay, nullptr)) << text.substr(0, 200);
    ASSERT_TRUE(replay.final.present);
    ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
    const ReplayVerdict verdict = checker.check(text, ReplayClaim{kScoreBoard, replay.final.score});
    EXPECT_TRUE(verdict.verified) << verdict.reason << " at " << verdict.partedFrame << " of " << replay.frames;
}

TEST(StackfallRun, AMissingReplayIsRefusedBeforeAnyServerStartsOrAnyFolderIsTouched) {
    testsupport::TempDir dir;
    std::string output;
    EXPECT_EQ(runGame(dir, "--headless --replay " + dir.file("no-such.replay"), &output), 1);
    EXPECT_NE(output.find("is missing or not a replay"), std::string::npos) << output;
    EXPECT_EQ(output.find("local game server"), std::string::npos) << output;
    struct stat folder {};
    EXPECT_NE(stat(dir.file("data").c_str(), &folder), 0) << "the player folder was made";
}

// A game playing headless in the background on a folder, until stopped.
class RunningGame {
public:
    explicit RunningGame(const std::string& folder) {
        pid_ = ::fork();
        if (pid_ == 0) {
            // A group of its own, so that the game server it starts goes with it.
            ::setpgid(0, 0);
            ::setenv("GAME_WRITABLE_DIR", folder.c_str(), 1);
            ::unsetenv("DISPLAY");
            const std::string log = folder + ".log";
            if (std::freopen(log.c_str(), "w", stdout) == nullptr || std::freopen(log.c_str(), "a", stderr) == nullptr)
                ::_exit(3);
            ::execl(STACKFALL_PATH, STACKFALL_PATH, "--headless", "--seed", "1700000000", "--autoplay", "300",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid_ > 0) ::setpgid(pid_, pid_); // either side may come first
        // The store file is made once the game holds the folder.
        const std::string store = folder + "/" + engine::KeyValueStore::kFileName;
        for (int i = 0; i < 600 && !exists(store); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~RunningGame() {
        if (pid_ <= 0) return;
        // The game dies at once; the game server it started is told so (a signal at its
        // parent's death) and stops cleanly, taking its scratch folders with it. Wait for the
        // whole group, or the server would go on writing into the folder as the test removes
        // it; one that does not stop in time is killed.
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        for (int i = 0; i < 3000 && ::kill(-pid_, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(-pid_, SIGKILL);
        for (int i = 0; i < 500 && ::kill(-pid_, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

TEST(StackfallRun, ASecondGameOnAFolderInUseSaysSoAndEndsWithoutPlaying) {
    testsupport::TempDir dir;
    ASSERT_EQ(mkdir(dir.file("data").c_str(), 0755), 0);
    RunningGame first(dir.file("data"));
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(exists(dir.file("data/") + engine::KeyValueStore::kFileName)) << readFile(dir.file("data.log"));

    std::string output;
    EXPECT_EQ(runGame(dir, "--headless --seed 1700000000 --autoplay 2 --shots " + dir.file("shots"), &output), 1);
    EXPECT_NE(output.find("is in use by a running game"), std::string::npos) << output;
    EXPECT_NE(output.find(dir.file("data")), std::string::npos) << "names the folder:\n"
                                                                << output;
    EXPECT_EQ(output.find("local game server"), std::string::npos) << "a server was started:\n"
                                                                   << output;
    EXPECT_FALSE(exists(dir.file("shots/02-welcome.png")));

    // The window says the same and ends with the same code once it is closed.
    const std::string log = dir.file("window.txt");
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GAME_WRITABLE_DIR=" + dir.file("data") +
                                " timeout --preserve-status -s INT 3 " + std::string(STACKFALL_PATH) + " --scale 0.5 > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string window = readFile(log);
    ASSERT_TRUE(WIFEXITED(status)) << window;
    EXPECT_EQ(WEXITSTATUS(status), 1) << window;
    EXPECT_NE(window.find("is in use by a running game"), std::string::npos) << window;
    EXPECT_NE(window.find("the game cannot start: The player folder"), std::string::npos)
        << "the window's error screen did not come up:\n"
        << window;
}

// A copy of the game's files with one thing taken away or spoilt, as a copy of the game moved
// away from its files, or installed from a broken package, finds them.
struct BrokenFiles {
    const char* what;
    const char* file; // below the resource folder; empty: the whole folder is empty
    enum { REMOVED,
           GARBLED } how;
    const char* named; // the file the game's message names
};

std::string brokenResourceFolder(const testsupport::TempDir& dir, const BrokenFiles& broken) {
    const std::filesystem::path root = dir.file("resources");
    std::filesystem::create_directories(root);
    if (std::string(broken.file).empty()) return root;
    std::filesystem::copy(GAME_TEST_RESOURCES_DIR, root, std::filesystem::copy_options::recursive);
    if (broken.how == BrokenFiles::REMOVED) std::filesystem::remove_all(root / broken.file);
    else std::ofstream(root / broken.file, std::ios::trunc) << "not what this file should hold\n";
    return root;
}

// Whether a line of the text starts with `start` and holds `part`.
bool hasLine(const std::string& text, const std::string& start, const std::string& part) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos) return true;
    return false;
}

// Without its files the game shows its error screen, which takes no input and never ends: every
// headless way of running it (autoplay, recording, the monkey, a saved monkey run, a replay)
// must say why and end at once with a failing status, never play on against that screen, wait
// for a screen that never comes, or call the run a success.
TEST(StackfallRun, EveryHeadlessRunEndsWithTheReasonWhenTheGameFilesAreMissingOrDamaged) {
    const BrokenFiles cases[] = {
        {"an empty resource folder", "", BrokenFiles::REMOVED, "data/leveldata.bytes"},
        // Neither the game's font nor the fallback: the error screen itself has nothing to write with.
        {"no fonts at all", "res/fonts", BrokenFiles::REMOVED, "fonts/myfonts.TTF"},
        {"a damaged font", "res/fonts/myfonts.TTF", BrokenFiles::GARBLED, "fonts/myfonts.TTF"},
        {"a missing skill table", "data/skill.bytes", BrokenFiles::REMOVED, "data/skill.bytes"},
        {"a damaged atlas picture", "res/plist/atlas_0.png", BrokenFiles::GARBLED, "plist/atlas_0.png"},
    };
    testsupport::TempDir shared;
    // Any replay the game can read: it is refused before its first frame.
    Replay replay;
    replay.frames = 600;
    ASSERT_TRUE(saveReplayFile(replay, shared.file("short.replay")));
    // And a saved monkey run, played back the same way.
    MonkeyEventList savedRun;
    savedRun.seed = 1;
    savedRun.frames = 600;
    shared.write("run.events", writeMonkeyEvents(savedRun));
    for (const BrokenFiles& broken : cases) {
        testsupport::TempDir dir;
        const std::string resources = brokenResourceFolder(dir, broken);
        const std::string modes[] = {
            "--autoplay 4 --shots " + dir.file("shots"),
            "--autoplay 4 --record " + dir.file("game.replay"),
            "--monkey 60 --seed 1",
            "--monkey-events " + shared.file("run.events"),
            "--replay " + shared.file("short.replay"),
        };
        for (const std::string& mode : modes) {
            SCOPED_TRACE(std::string(broken.what) + ": " + mode);
            std::string output;
            // A silent server address: no local server to start, none to wait for.
            const int code = testsupport::runStackfall(
                STACKFALL_PATH, "GAME_RESOURCE_ROOT=" + resources + " GAME_WRITABLE_DIR=" + dir.file("data"),
                "--headless --server http://127.0.0.1:9/services/ " + mode, dir.file("output.txt"), &output, 120);
            EXPECT_EQ(code, 1) << (code == 124 ? "it hung until stopped\n" : "") << output;
            EXPECT_TRUE(hasLine(output, "stackfall: ", std::string(broken.named) + " is missing"))
                << "no message naming the file:\n"
                << output;
            EXPECT_EQ(output.find("held for"), std::string::npos) << "the monkey called it a success:\n"
                                                                  << output;
            EXPECT_FALSE(exists(dir.file("shots/02-welcome.png")));
        }
    }
}

// A window whose error screen has no font to write on would stay blank: it says the reason on
// the terminal and closes by itself, failing.
TEST(StackfallRun, AWindowWithNoFontForItsErrorScreenSaysWhyAndClosesByItself) {
    testsupport::TempDir dir;
    const std::string resources = brokenResourceFolder(dir, {"no fonts", "res/fonts", BrokenFiles::REMOVED, ""});
    const std::string log = dir.file("window.txt");
    // Stopped by a plain time limit (status 124), not an interrupt: the window must close by itself.
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GAME_RESOURCE_ROOT=" + resources +
                                " GAME_WRITABLE_DIR=" + dir.file("data") + " timeout 60 " + std::string(STACKFALL_PATH) +
                                " --scale 0.5 --server http://127.0.0.1:9/services/ > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string window = readFile(log);
    ASSERT_TRUE(WIFEXITED(status)) << window;
    EXPECT_EQ(WEXITSTATUS(status), 1) << window;
    EXPECT_NE(window.find("stackfall: The game file fonts/myfonts.TTF is missing or damaged."), std::string::npos) << window;
}

TEST(StackfallRun, AFileThatIsNoReplayIsRefused) {
    testsupport::TempDir dir;
    std::ofstream(dir.file("bad.replay")) << "not a replay\n";
    std::string output;
    EXPECT_EQ(runGame(dir, "--headless --replay " + dir.file("bad.replay"), &output), 1);
    EXPECT_NE(output.find("not a replay"), std::string::npos) << output;
}

TEST(StackfallRun, TheWindowedGameRunsWithSoundAndEndsCleanlyWhenTheWindowIsClosed) {
    // SDL's dummy drivers stand in for a display and a sound card; an interrupt closes the
    // window as the close button would.
    testsupport::TempDir dir;
    const std::string log = dir.file("window.txt");
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GAME_WRITABLE_DIR=" + dir.file("data") +
                                " timeout --preserve-status -s INT 2 " + std::string(STACKFALL_PATH) + " --scale 0.5 > " + log + " 2>&1";
    int status = std::system(command.c_str());
    const std::string output = readFile(log);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    // The mixer was installed for the run and dropped before the window library went.
    size_t sdl = output.find("[audio] backend: sdl"), null = output.rfind("[audio] backend: null");
    EXPECT_NE(sdl, std::string::npos) << output;
    EXPECT_TRUE(null != std::string::npos && null > sdl) << output;
}

TEST(StackfallRun, WithoutADisplayPlainStackfallSaysHowToRunHeadless) {
    testsupport::TempDir dir;
    std::string output;
    EXPECT_EQ(runGame(dir, "", &output), 2);
    EXPECT_NE(output.find("--headless --autoplay"), std::string::npos) << output;
}

TEST(StackfallRun, StartedFromPathItFindsTheGameServerBesideItsOwnFile) {
    // Started by name through PATH (argv[0] is a bare "stackfall") from a folder that holds no
    // server: the game still starts the one built beside it. A short headless run ends just
    // after the server started (a bad replay file no longer does: it is refused before any
    // server starts), and the game stops the server as it ends.
    testsupport::TempDir dir;
    const std::string program = STACKFALL_PATH;
    const std::string gameFolder = program.substr(0, program.rfind('/'));
    std::string output;
    const int code = testsupport::runStackfall(
        "stackfall", "GAME_WRITABLE_DIR=" + dir.file("data") + " PATH=" + gameFolder + ":/usr/bin:/bin",
        "--headless --autoplay 2", dir.file("output.txt"), &output);
    EXPECT_TRUE(code == 0 || code == 1) << code << "\n"
                                        << output;
    EXPECT_NE(output.find("local game server at http://127.0.0.1:"), std::string::npos) << output;
    EXPECT_EQ(output.find("no stackfall-server"), std::string::npos) << output;
}

TEST(StackfallRun, ABadOptionIsReportedWithTheUsage) {
    testsupport::TempDir dir;
    std::string output;
    EXPECT_EQ(runGame(dir, "--scale huge", &output), 2);
    EXPECT_NE(output.find("--scale"), std::string::npos);
    EXPECT_NE(output.find("usage:"), std::string::npos);
}

} // namespace
