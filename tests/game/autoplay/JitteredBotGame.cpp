/*
 * Starts a bot game and its recorder from the same player, clock and interval.
 */
#include "JitteredBotGame.h"

ReplayPlayerSetup JitteredBotGame::playerWithSkill() {
    ReplayPlayerSetup player;
    player.skill = 4;
    return player;
}

JitteredBotGame::JitteredBotGame(double startSeconds, float frameSeconds, unsigned jitterSeed)
    : player_(playerWithSkill()), session_(player_, startSeconds, frameSeconds), jitter_(jitterSeed),
      steps_(frameSeconds * 0.5f, frameSeconds * 2.0f) {
    session_.setBot(&bot_);
    session_.start();
    recorder_.start(player_, startSeconds, frameSeconds);
}

Replay JitteredBotGame::stop() {
    recorder_.stop();
    return recorder_.replay();
}
