#pragma once
// Bot games brought to the game-over screen's continue offer, and the offer's buttons pressed
// as a finger would, for the tests of continued games.

#include "autoplay/GameSession.h"

#include <memory>

class GameBot;
class GameOverLayer;

namespace scenetest {

// The game-over screen of the current playing scene, or null.
GameOverLayer* gameOverScreen();

// Bot games from one start clock after another (the offer is drawn from the clock at the
// loss), until one is lost with the continue offered; that game's session, or null after
// `attempts` games without it.
std::unique_ptr<GameSession> loseWithTheContinueOffer(const ReplayPlayerSetup& player, GameBot& bot,
                                                      double firstStartSeconds, float frameSeconds,
                                                      int attempts = 30);

// Waits for the offer to slide in, then taps the offer's button `name` ("coinBtn", "videoBtn"):
// the press on one frame, the release before the next. False when there is no such button.
bool pressContinueButton(GameSession& session, const char* name);

} // namespace scenetest
