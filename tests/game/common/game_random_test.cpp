// The game's generator: the same numbers as the desktop's C library for every seed (the seeds
// where some phones' libraries part from it included), the one generator the game draws from,
// and no draw of the game's code left on the C library's rand.
#include "platform/GameRandom.h"

#include "manager/GameState.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SeedCase {
    unsigned seed;
    // The first, second and thousandth number after seeding, as the desktop's C library gives
    // them: stored, so the table holds on a build whose C library has another generator.
    int first;
    int second;
    int thousandth;
};

// 0 is taken as 1; 2^31 - 1 fills the words with zeros after the first; 2^31 and above start
// the fill from a negative word.
constexpr SeedCase kSeeds[] = {
    {0u, 1804289383, 846930886, 1143565421},
    {1u, 1804289383, 846930886, 1143565421},
    {2u, 1505335290, 1738766719, 2057566690},
    {12345u, 383100999, 858300821, 121832119},
    {1766000123u, 1459763320, 1667387379, 513273613},
    {2147483647u, 1065668062, 2142264300, 1698607095},
    {2147483648u, 1336741213, 1210407648, 193932953},
    {2147483649u, 1081815585, 5219348, 448876553},
    {4294967295u, 254925627, 1205188300, 1892540048},
};

constexpr int kDraws = 1000;

std::vector<int> draws(GameRandom& random) {
    std::vector<int> out;
    for (int i = 0; i < kDraws; ++i) out.push_back(random.next());
    return out;
}

TEST(GameRandom, GivesTheStoredNumbersForEverySeed) {
    for (const SeedCase& c : kSeeds) {
        GameRandom random(c.seed);
        const std::vector<int> got = draws(random);
        EXPECT_EQ(got[0], c.first) << "seed " << c.seed;
        EXPECT_EQ(got[1], c.second) << "seed " << c.seed;
        EXPECT_EQ(got[kDraws - 1], c.thousandth) << "seed " << c.seed;
        for (const int value : got) {
            ASSERT_GE(value, 0) << "seed " << c.seed;
            ASSERT_LE(value, GAME_RAND_MAX) << "seed " << c.seed;
        }
    }
}

#if defined(__GLIBC__)
TEST(GameRandom, EqualsThisMachinesRandForTheFirstThousandNumbersOfEverySeed) {
    for (const SeedCase& c : kSeeds) {
        std::srand(c.seed);
        std::vector<int> library;
        for (int i = 0; i < kDraws; ++i) library.push_back(std::rand());
        GameRandom random(c.seed);
        EXPECT_EQ(draws(random), library) << "seed " << c.seed;
    }
    EXPECT_EQ(GAME_RAND_MAX, RAND_MAX);
}
#endif

TEST(GameRandom, ReseedingRestartsTheSequence) {
    GameRandom random(7);
    const std::vector<int> first = draws(random);
    random.setSeed(99);
    random.next();
    random.setSeed(7);
    EXPECT_EQ(draws(random), first);
}

TEST(GameRandom, TheGamesGeneratorLivesInTheGameStateAndStartsAsSeededWithOne) {
    GameState::get().reset();
    GameRandom fresh(1);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(gameRand(), fresh.next()) << "draw " << i;
    EXPECT_EQ(&GameRandom::shared(), GameState::get().find<GameRandom>(GameSlot::RANDOM));

    gameSrand(2147483649u);
    GameRandom seeded(2147483649u);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(gameRand(), seeded.next()) << "draw " << i;
    GameState::get().reset();
}

// The text with its comments blanked, so that a comment may still name the C library's rand.
std::string withoutComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (text.compare(at, 2, "//") == 0) {
            at = text.find('\n', at);
            if (at == std::string::npos) break;
        } else if (text.compare(at, 2, "/*") == 0) {
            const size_t end = text.find("*/", at + 2);
            at = end == std::string::npos ? text.size() : end + 2;
            out += ' ';
        } else {
            out += text[at++];
        }
    }
    return out;
}

// Whether `text` calls one of the C library's generators or names RAND_MAX. rand() and
// random() take nothing, which tells a call from a variable named random. A plain scan of the
// identifiers, not a regular expression: gcc's sanitizer build takes <regex> for uninitialised.
bool drawsFromTheCLibrary(const std::string& text) {
    auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    auto skipSpace = [&](size_t at) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
        return at;
    };
    static const std::set<std::string> takesNothing = {"rand", "random"};
    static const std::set<std::string> called = {"srand", "srandom", "rand_r", "drand48", "lrand48",
                                                 "mrand48", "erand48", "jrand48", "srand48"};
    for (size_t at = 0; at < text.size();) {
        if (!isWordChar(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && isWordChar(text[end])) ++end;
        const std::string word = text.substr(at, end - at);
        at = end;
        if (word == "RAND_MAX") return true;
        const size_t open = skipSpace(end);
        if (open >= text.size() || text[open] != '(') continue;
        if (called.count(word) != 0 || word.rfind("arc4random", 0) == 0) return true;
        if (takesNothing.count(word) != 0 && skipSpace(open + 1) < text.size() && text[skipSpace(open + 1)] == ')')
            return true;
    }
    return false;
}

TEST(GameRandom, TheSourceScanFindsEveryWayToDrawFromTheCLibrary) {
    const std::pair<const char*, bool> cases[] = {
        {"int x = rand();", true},
        {"std::rand ( )", true},
        {"::srand(7);", true},
        {"srandom (1)", true},
        {"rand_r(&s)", true},
        {"double d = drand48();", true},
        {"arc4random_uniform(6)", true},
        {"x % RAND_MAX", true},
        {"gameRand()", false},
        {"int random = 3;", false},
        {"random(seed)", false},
        {"operand()", false},
        {"GAME_RAND_MAX", false},
        {"myrand()", false},
    };
    for (const auto& [text, draws] : cases) EXPECT_EQ(drawsFromTheCLibrary(text), draws) << text;
}

TEST(GameRandom, NoCodeOfTheGameDrawsFromTheCLibrary) {
    std::vector<std::string> offenders;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GAME_CLASSES_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (drawsFromTheCLibrary(withoutComments(text.str()))) offenders.push_back(entry.path().string());
    }
    EXPECT_GT(files, 100) << "the game's sources were not found under " << GAME_CLASSES_DIR;
    EXPECT_TRUE(offenders.empty()) << "draw through gameRand/gameSrand instead: " << ::testing::PrintToString(offenders);
}

} // namespace
