/*
 * Makes, publishes and deletes the game's single instances so that each one outlives those in
 * later slots. getOrMake calls beginMake, the maker and then endMake under one recursive lock,
 * which lets a maker ask for earlier slots on the same thread. The reset functions take instances
 * out under that lock but delete them after releasing it.
 */
#include "manager/GameState.h"

#include "engine/base/Log.h"

#include <cstdlib>

namespace {

// Indexed by GameSlot, so the order must follow the enum; the assertion below catches a wrong
// count but not two swapped names.
const char* const kSlotNames[] = {
    "random numbers",
    "table files",
    "table cache",
    "game data",
    "settings store",
    "player record",
    "coin ledger",
    "rules outlet",
    "game grid",
    "shop grid",
    "skills",
    "score",
    "server settings",
    "transfer threads",
    "HTTP client",
    "network manager",
    "crypto",
    "desktop server host",
    "Facebook",
    "server start-up",
    "server client",
    "settings host",
    "scene manager",
    "audio",
    "particles",
    "animations",
    "newbie guide",
};
static_assert(sizeof kSlotNames / sizeof kSlotNames[0] == static_cast<size_t>(GAME_SLOT_COUNT),
              "one name per slot");

void resetAtExit() { GameState::get().reset(); }

} // namespace

GameState& GameState::get() {
    static GameState state;
    return state;
}

GameState::~GameState() { reset(); }

const char* GameState::nameOf(GameSlot slot) {
    const int at = index(slot);
    return at >= 0 && at < GAME_SLOT_COUNT ? kSlotNames[at] : "(no slot)";
}

void GameState::beginMake(GameSlot slot, const std::type_info& type) {
    Entry& entry = entries_[index(slot)];
    // reset leaves the type in place, so a slot stays bound to its first class even after its
    // instance is gone.
    if (entry.type != nullptr && *entry.type != type) {
        engine::log("GameState: the %s slot holds another class", nameOf(slot));
        engine::assertFailed("GameState: one class per slot", __func__, __LINE__);
    }
    entry.type = &type;
    // Example: while GAME_DATA (3) is being made, asking for TABLE_CACHE (2) passes, but asking
    // for USER_DATA (5) is reported, since 3 < 5.
    if (!making_.empty() && index(making_.back()) < index(slot)) {
        // The outer instance would outlive this one at reset and could still use it.
        engine::log("GameState: making the %s made the %s, which comes after it", nameOf(making_.back()),
                    nameOf(slot));
        engine::assertFailed("GameState: an instance uses only the slots before its own", __func__, __LINE__);
    }
    // With the reset at slot 10, slots 10 and up are refused, while lower ones, not yet deleted,
    // may still be made.
    if (resetReached_ >= 0 && index(slot) >= resetReached_) {
        engine::log("GameState: the %s was made again while the state was reset", nameOf(slot));
        engine::assertFailed("GameState: nothing reset is made again during the reset", __func__, __LINE__);
    }
    making_.push_back(slot);
}

void GameState::endMake(GameSlot slot, Owned made) {
    // Popped before the null test, so a make that gave nothing does not stay listed as the outer
    // one.
    making_.pop_back();
    if (made == nullptr) return;
    Entry& entry = entries_[index(slot)];
    entry.object.store(made.get(), std::memory_order_release);
    entry.owned = std::move(made);
    // The engine's services this instance uses were made before it (while it was made at the
    // latest); a hook registered now runs before their destructors at exit.
    std::atexit(resetAtExit);
}

void GameState::reset(GameSlot slot) {
    Owned gone(nullptr, nullptr);
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        Entry& entry = entries_[index(slot)];
        // Cleared before the delete, so look-ups without the lock stop finding an instance that is
        // about to die.
        entry.object.store(nullptr, std::memory_order_release);
        gone = std::move(entry.owned);
    }
    // Outside the lock: a destructor may join a thread that asks for an instance.
    gone.reset();
}

void GameState::reset() {
    for (int at = GAME_SLOT_COUNT - 1; at >= 0; --at) {
        {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            resetReached_ = at;
        }
        reset(static_cast<GameSlot>(at));
    }
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Lifts the ban on making, so the state can be used again after a full reset.
    resetReached_ = -1;
}
