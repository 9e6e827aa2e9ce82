#pragma once
// A game as the pilots play it: the player step for the time to play, then giving up as a
// player would, shooting into the columns in turn without aiming, so the grid soon reaches the
// dead line and the game ends as a game does, its score kept. Make a fresh one per game.

#include <functional>

namespace desktop {

class GiveUpPlay {
public:
    // After the time to play: one shot this often (above the shots' cooldown), and the game
    // seconds the giving up may take before the game counts as one that does not end.
    static constexpr float SHOT_SECONDS = 0.35f;
    static constexpr float GIVE_UP_SECONDS_AT_MOST = 120.0f;

    explicit GiveUpPlay(double playSeconds) : playSeconds_(playSeconds) {}

    // One frame of dt seconds of the running game, not lost. False once the giving up has
    // taken longer than it may.
    bool step(float dt, const std::function<void(float)>& playStep);

private:
    double playSeconds_;
    double played_ = 0;
    float sinceShot_ = 0;
    int shots_ = 0;
};

} // namespace desktop
