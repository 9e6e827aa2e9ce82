#pragma once
// Where the game reads the clock to seed its random numbers: at launch, when a game's grid is
// dealt, when the game-over screen decides whether to offer a continue, and at every shot (the
// shoot brick's next colour). A recorded game notes each read's value, and a recorded game
// played back answers each read from its recording, so that a phone's wall clock and a
// checker's re-simulation seed with the same numbers.
//
// Main thread only, as the generator itself.

#include <cstdint>

enum class SeedRead : int {
    LAUNCH,    // start-up, outside any game: whole seconds
    DEAL,      // a game's grid dealt, at game start: whole seconds
    GAME_OVER, // the game-over screen's continue offer: whole seconds
    SHOT,      // the shoot brick's next colour: milliseconds
};

// Told of every read with the value the game seeds with and the clock (seconds) it was read
// from. Listeners are told in the order they were added.
class SeedReadListener {
public:
    virtual ~SeedReadListener() = default;
    virtual void seedRead(SeedRead read, int64_t value, double clockSeconds) = 0;
};

// Replaces what the clock gave (a recorded game being played back); false keeps the clock's.
class SeedReadAnswer {
public:
    virtual ~SeedReadAnswer() = default;
    virtual bool answerSeedRead(SeedRead read, int64_t& value) = 0;
};

// The clock's value for the read (whole seconds, or milliseconds for a shot, both rounded
// down from one read of the engine clock), the answer's when one is set; listeners are told.
int64_t readSeedClock(SeedRead read);

// Both stay the caller's; remove before destroying. Adding during a read takes effect with
// the next read.
void addSeedReadListener(SeedReadListener* listener);
void removeSeedReadListener(SeedReadListener* listener);
// Null: the clock answers.
void setSeedReadAnswer(SeedReadAnswer* answer);
