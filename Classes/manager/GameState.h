#pragma once
// The game's state: every object the game keeps as a single instance lives here, one slot
// each, in the order of GameSlot below.
//
// An instance is made on first use by its class's accessor (getInstance and the like), which
// asks getOrMake. While it is being made it may use only the slots above its own, so each
// instance can count on those for its whole life; making a slot below the one being made is
// an assertion line. reset() deletes the instances from the last slot to the first: a new game
// does it for its own tallies (reset(slot) through the classes' destroy functions), a test
// fixture does it for all of them before and after each case, and the program does it at
// exit, before the engine's services that the instances use are destroyed.
//
// Threads: the accessors may be called from any thread (the settings store and the cache
// scrambler promise that); what the instances do is main-thread only unless their class says
// otherwise. A destructor runs outside the state's lock, so it may join a thread that still
// asks for an instance.

#include <atomic>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

// The slots, first made (and last reset) first.
enum class GameSlot : int {
    // The game's random numbers, first: anything may draw while it is made.
    RANDOM,
    // The tables: the reader's file access, the parsed table files, the game's four tables.
    TABLE_FILES,
    TABLE_CACHE,
    GAME_DATA,
    // The player: the settings store, then the player's record on top of it, and the ledger
    // of every change of the coins.
    CONFIGURE_READER,
    USER_DATA,
    COIN_LEDGER,
    // The rules: their outlet to the screens, the two grids, skills and score of one game.
    RULES_OUTLET,
    GAME_GRID,
    SHOP_GRID,
    SKILLS,
    SCORE,
    // The network: the server settings (the addresses the network manager reads, first made
    // by it when nothing pointed the game at a server), transfer threads, the HTTP client, the
    // network manager.
    SNS_SETTINGS,
    TRANSFER_THREADS,
    HTTP_CLIENT,
    NETWORK_MANAGER,
    // The game-server client: the cache scrambler, the desktop host and Facebook
    // (the two owners of the Facebook events the client observes, so both outlive it), the
    // start-up holder, the client itself.
    CRYPTO,
    SNS_DESKTOP_HOST,
    FACEBOOK,
    SNS_CONFIG,
    SNS_MANAGER,
    // The screens: the settings store's host, scene switching, sound, particles, frame
    // animations, the newbie guide.
    CONFIGURE_HOST,
    SCENE_MANAGER,
    AUDIO,
    PARTICLES,
    ANIMATIONS,
    NEWBIE_GUIDE,
    COUNT
};

constexpr int GAME_SLOT_COUNT = static_cast<int>(GameSlot::COUNT);

class GameState {
public:
    // The one game state of the process.
    static GameState& get();

    // The instance in `slot`; when there is none, make() (returning std::unique_ptr<T,
    // Deleter>, Deleter a plain function object) makes it. Null when make() gives none.
    template <class T, class Deleter = std::default_delete<T>, class Make>
    T* getOrMake(GameSlot slot, Make&& make);

    // The instance in `slot`, or null; never makes one.
    template <class T>
    T* find(GameSlot slot) const {
        return static_cast<T*>(entries_[index(slot)].object.load(std::memory_order_acquire));
    }

    // Deletes the instance in `slot`, if any; the next use makes a fresh one.
    void reset(GameSlot slot);
    // Deletes every instance, the last slot first.
    void reset();

    // The slot's name in log lines.
    static const char* nameOf(GameSlot slot);

    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

private:
    GameState() = default;

    // An instance owned with the way to delete it (its type is known where it was made).
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        Owned owned{nullptr, nullptr};
        // The same instance, for the accessors' look-up without the lock.
        std::atomic<void*> object{nullptr};
        const std::type_info* type = nullptr;
    };

    static constexpr int index(GameSlot slot) { return static_cast<int>(slot); }
    // Checks the order before a make (call with the lock held).
    void beginMake(GameSlot slot, const std::type_info& type);
    // Stores what was made (null for nothing) and ends the make (call with the lock held).
    void endMake(GameSlot slot, Owned made);

    Entry entries_[GAME_SLOT_COUNT];
    std::recursive_mutex mutex_;
    // The slots being made, innermost last.
    std::vector<GameSlot> making_;
    // While reset() runs: the slot it has reached; a slot from there on must not be made.
    int resetReached_ = -1;
};

template <class T, class Deleter, class Make>
T* GameState::getOrMake(GameSlot slot, Make&& make) {
    Entry& entry = entries_[index(slot)];
    if (void* found = entry.object.load(std::memory_order_acquire)) return static_cast<T*>(found);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (void* found = entry.object.load(std::memory_order_acquire)) return static_cast<T*>(found);
    beginMake(slot, typeid(T));
    std::unique_ptr<T, Deleter> made = make();
    T* object = made.get();
    endMake(slot, Owned(made.release(), [](void* gone) { Deleter{}(static_cast<T*>(gone)); }));
    return object;
}
