// The desktop game as a program: a headless autoplay run passes through the launch, welcome,
// shop and playing scenes and writes a screenshot of each with a summary; without a display,
// plain stackfall says how to run headless.
#include "support/StackfallRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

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
    // when it opens meanwhile), so the game is lost, its best score kept and ranked first on
    // the fresh server's board.
    EXPECT_NE(summary.find("game lost: yes\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("rank board rows: 1\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("own row: Autopilot rank 1\n"), std::string::npos) << summary;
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
    // server: the game still starts the one built beside it. A file that is no replay ends the
    // run just after the server started, and the game stops the server as it ends.
    testsupport::TempDir dir;
    const std::string program = STACKFALL_PATH;
    const std::string gameFolder = program.substr(0, program.rfind('/'));
    std::ofstream(dir.file("bad.replay")) << "not a replay\n";
    std::string output;
    EXPECT_EQ(testsupport::runStackfall("stackfall", "GAME_WRITABLE_DIR=" + dir.file("data") + " PATH=" + gameFolder + ":/usr/bin:/bin",
                                        "--headless --replay " + dir.file("bad.replay"), dir.file("output.txt"), &output),
              1);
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
