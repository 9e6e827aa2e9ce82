#pragma once
// A bot game recorded on uneven frames, as a phone's frames come (each between half and twice
// the interval, from a seeded jitter): the start the recording tests share. The player has
// skill 4; the session and the recording begin together.

#include "autoplay/GameBot.h"
#include "autoplay/GameSession.h"
#include "autoplay/Replay.h"
#include "autoplay/ReplayRecorder.h"

// The recorder holds its touch listener by value: its type must be whole here.
#include "engine/core/EventListener.h"

#include <random>

class JitteredBotGame {
public:
    JitteredBotGame(double startSeconds, float frameSeconds, unsigned jitterSeed);

    GameSession& session() { return session_; }
    GameBot& bot() { return bot_; }
    // The next uneven frame's time step.
    float nextStep() { return steps_(jitter_); }
    // Ends the recording: the game as recorded so far.
    Replay stop();

private:
    static ReplayPlayerSetup playerWithSkill();

    ReplayPlayerSetup player_;
    GameSession session_;
    ReplayRecorder recorder_;
    GameBot bot_;
    std::mt19937 jitter_;
    std::uniform_real_distribution<float> steps_;
};
