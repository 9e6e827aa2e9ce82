// The game state: instances made on first use in their slots, reset from the last slot to the
// first, the order of making checked, and the reset at exit coming before the services the
// instances use.

#include "manager/GameState.h"

#include "support/AssertionLines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the pieces of a case did, in order.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// A stand-in for one of the game's single instances, one type per slot.
template <GameSlot S>
struct Piece {
    static inline int made = 0;
    // Run while the piece is made / destroyed, for the order checks.
    static inline void (*whileMaking)() = nullptr;
    static inline void (*whileDestroying)() = nullptr;

    Piece() {
        ++made;
        if (whileMaking != nullptr) whileMaking();
        journal().push_back(std::string("made ") + GameState::nameOf(S));
    }
    ~Piece() {
        journal().push_back(std::string("gone ") + GameState::nameOf(S));
        if (whileDestroying != nullptr) whileDestroying();
    }
    static Piece* get() {
        return GameState::get().getOrMake<Piece>(S, [] { return std::make_unique<Piece>(); });
    }
};

using Tables = Piece<GameSlot::TABLE_FILES>;
using Player = Piece<GameSlot::USER_DATA>;
using Network = Piece<GameSlot::NETWORK_MANAGER>;
using Guide = Piece<GameSlot::NEWBIE_GUIDE>;

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::get().reset();
        journal().clear();
    }
    void TearDown() override {
        Tables::whileMaking = Player::whileMaking = Network::whileMaking = Guide::whileMaking = nullptr;
        Tables::whileDestroying = Player::whileDestroying = Network::whileDestroying = Guide::whileDestroying =
            nullptr;
        GameState::get().reset();
    }
};

TEST_F(GameStateTest, ResetGoesFromTheLastSlotToTheFirstWhateverTheOrderOfMaking) {
    Network::get();
    Tables::get();
    Guide::get();
    Player::get();
    journal().clear();
    GameState::get().reset();
    EXPECT_EQ(journal(), (std::vector<std::string>{"gone newbie guide", "gone network manager", "gone player record",
                                                   "gone table files"}));
    EXPECT_EQ(GameState::get().find<Tables>(GameSlot::TABLE_FILES), nullptr);
    EXPECT_EQ(GameState::get().find<Guide>(GameSlot::NEWBIE_GUIDE), nullptr);
}

TEST_F(GameStateTest, AnInstanceIsMadeOnceAndAfreshAfterItsSlotIsReset) {
    const int before = Player::made;
    Player* first = Player::get();
    EXPECT_EQ(Player::get(), first);
    EXPECT_EQ(Player::made, before + 1);
    Network* network = Network::get();

    GameState::get().reset(GameSlot::USER_DATA);
    EXPECT_EQ(GameState::get().find<Player>(GameSlot::USER_DATA), nullptr) << "find never makes one";
    EXPECT_EQ(GameState::get().find<Network>(GameSlot::NETWORK_MANAGER), network) << "the other slots stay";
    Player::get();
    EXPECT_EQ(Player::made, before + 2);
}

TEST_F(GameStateTest, MakingMayUseTheSlotsBeforeItsOwnButNotThoseAfter) {
    // The network made while the guide is made: allowed, the network is an earlier slot.
    Guide::whileMaking = [] { Network::get(); };
    Guide::get();
    EXPECT_NE(GameState::get().find<Network>(GameSlot::NETWORK_MANAGER), nullptr);

    // The guide made while the player record is made: the guide would be reset first and the
    // record could still use it.
    GameState::get().reset(GameSlot::NEWBIE_GUIDE);
    Guide::whileMaking = nullptr;
    Player::whileMaking = [] { Guide::get(); };
    testsupport::ExpectAssertionLines outOfOrder;
    Player::get();
    EXPECT_NE(GameState::get().find<Player>(GameSlot::USER_DATA), nullptr) << "the game carries on";
}

TEST_F(GameStateTest, ADestructorThatMakesAResetSlotAgainIsAnAssertionLine) {
    // The network's destructor asks for the guide, which the reset has already deleted.
    Guide::get();
    Network::get();
    Network::whileDestroying = [] { Guide::get(); };
    {
        testsupport::ExpectAssertionLines madeAgain;
        GameState::get().reset();
    }
    // A destructor may use the slots before its own: they are still there.
    Network::whileDestroying = [] { EXPECT_NE(GameState::get().find<Tables>(GameSlot::TABLE_FILES), nullptr); };
    Tables::get();
    Network::get();
    GameState::get().reset();
}

TEST_F(GameStateTest, ThreadsAskingAtOnceGetOneInstance) {
    const int before = Tables::made;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    std::vector<Tables*> seen(8, nullptr);
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&go, &seen, i] {
            while (!go.load()) std::this_thread::yield();
            seen[i] = Tables::get();
        });
    }
    go.store(true);
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(Tables::made, before + 1);
    for (Tables* each : seen) EXPECT_EQ(each, seen.front());
}

// A deleter other than delete, as for the reference-counted Facebook manager.
struct Counted {
    int references = 1;
};
struct DropReference {
    void operator()(Counted* counted) const {
        if (--counted->references == 0) {
            journal().push_back("released");
            delete counted;
        }
    }
};

TEST_F(GameStateTest, TheSlotsDeleterLetsTheInstanceGo) {
    GameState::get().getOrMake<Counted, DropReference>(
        GameSlot::FACEBOOK, [] { return std::unique_ptr<Counted, DropReference>(new Counted()); });
    GameState::get().reset(GameSlot::FACEBOOK);
    EXPECT_EQ(journal(), (std::vector<std::string>{"released"}));
}

// A service of the engine, made the way the engine makes its own: a static on first use.
// Whether it lives is kept outside it (a store into an object that ends is not kept).
bool serviceAlive = false;
struct Service {
    Service() { serviceAlive = true; }
    ~Service() { serviceAlive = false; }
    static Service& get() {
        static Service service;
        return service;
    }
};

// What the child of the exit test's piece writes to the parent.
int exitReport = -1;

struct UsesServiceAtExit {
    ~UsesServiceAtExit() {
        const char verdict = serviceAlive ? 'y' : 'n';
        if (write(exitReport, &verdict, 1) != 1) _exit(3);
    }
};

TEST_F(GameStateTest, AtExitTheInstancesGoBeforeTheServicesTheyUse) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        exitReport = report[1];
        // The game state exists before the service is first used, as in the game, where the
        // tables are loaded before the first sound plays.
        GameState::get();
        GameState::get().getOrMake<UsesServiceAtExit>(GameSlot::AUDIO, [] {
            Service::get();
            return std::make_unique<UsesServiceAtExit>();
        });
        std::exit(0);
    }
    close(report[1]);
    char verdict = 0;
    const ssize_t got = read(report[0], &verdict, 1);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(got, 1) << "the instance was never destroyed at exit";
    EXPECT_EQ(verdict, 'y') << "the service was gone before the instance that uses it";
}

} // namespace
