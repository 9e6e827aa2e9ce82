#include "platform/GameRandom.h"

#include "manager/GameState.h"

#include <memory>

void GameRandom::setSeed(unsigned seed) {
    if (seed == 0) seed = 1;
    // The seed is taken as a signed 32-bit word, as the desktop's library does: seeds of 2^31
    // and above start the fill from a negative word.
    int32_t word = static_cast<int32_t>(seed);
    words_[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < kWords; ++i) {
        // word = 16807 * word mod (2^31 - 1), split by Schrage's method so it never overflows;
        // C++ division truncates towards zero, which the negative first word relies on.
        const int32_t high = word / 127773;
        const int32_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0) word += 2147483647;
        words_[static_cast<size_t>(i)] = static_cast<uint32_t>(word);
    }
    front_ = kLag;
    rear_ = 0;
    for (int i = 0; i < 10 * kWords; ++i) next();
}

int GameRandom::next() {
    // Unsigned words: the sum wraps modulo 2^32. The lowest bit is the least random; drop it.
    uint32_t& sum = words_[static_cast<size_t>(front_)];
    sum += words_[static_cast<size_t>(rear_)];
    front_ = (front_ + 1) % kWords;
    rear_ = (rear_ + 1) % kWords;
    return static_cast<int>(sum >> 1);
}

GameRandom& GameRandom::shared() {
    return *GameState::get().getOrMake<GameRandom>(GameSlot::RANDOM, [] { return std::make_unique<GameRandom>(); });
}

void gameSrand(unsigned seed) { GameRandom::shared().setSeed(seed); }

int gameRand() { return GameRandom::shared().next(); }
