#pragma once
// The game's random numbers. Every draw of the rules, the screens, the proposed names and the
// rank cache comes from here, never from the C library's rand(): C libraries differ in that
// generator (some phones' libraries give another sequence altogether, others differ for a few
// seeds), and a recorded game must replay to the same score on every phone and on the server.
//
// GameRandom reproduces the sequence of the desktop's C library exactly: an additive generator
// over 31 words with a lag of 3, filled from the seed by 16807 * x mod (2^31 - 1) and run 310
// draws before the first one is handed out. Seed 0 is taken as 1.
//
// The game keeps one generator, in the game state (the first slot, so every instance may draw
// while it is made). gameSrand, gameRand and GAME_RAND_MAX stand where srand, rand and
// GAME_RAND_MAX stood; like them, the one generator is seeded and drawn on the main thread only.

#include <array>
#include <cstdint>

// The largest value gameRand() gives, as the desktop's GAME_RAND_MAX.
constexpr int GAME_RAND_MAX = 2147483647;

class GameRandom {
public:
    explicit GameRandom(unsigned seed = 1) { setSeed(seed); }

    // Restarts the sequence at `seed`; the same seed always gives the same sequence.
    void setSeed(unsigned seed);
    // The next number of the sequence, 0 to GAME_RAND_MAX.
    int next();

    // The game's one generator; made seeded with 1, as the C library's before any srand.
    static GameRandom& shared();

private:
    static constexpr int kWords = 31;
    static constexpr int kLag = 3;

    std::array<uint32_t, kWords> words_{};
    // The word the next draw adds to, and the word it adds (kLag words behind it, cyclically).
    int front_ = kLag;
    int rear_ = 0;
};

// Seeds the game's generator (where the game called srand).
void gameSrand(unsigned seed);
// The next number of the game's generator, 0 to GAME_RAND_MAX (where the game called rand).
int gameRand();
