#pragma once
// A game as the pilots play it: the player step for the time to play, then giving up as a
// player would, shooting into the columns in turn without aiming, so the grid soon reaches the
// dead line and the game ends as a game does, its score kept. A player in a hurry to be done
// shoots where nothing matches and the bricks already reach lowest instead, so the game ends in
// a few seconds. Make a fresh one per game.

#include <functional>

namespace desktop {

class GiveUpPlay {
public:
    // After the time to play: one shot this often (above the shots' cooldown), and the game
    // seconds the giving up may take before the game counts as one that does not end.
    static constexpr float SHOT_SECONDS = 0.35f;
    static constexpr float GIVE_UP_SECONDS_AT_MOST = 120.0f;

    enum class Aim { COLUMNS_IN_TURN,
                     TO_LOSE };

    explicit GiveUpPlay(double playSeconds, Aim aim = Aim::COLUMNS_IN_TURN) : playSeconds_(playSeconds), aim_(aim) {}

    // One frame of dt seconds of the running game, not lost. False once the giving up has
    // taken longer than it may.
    bool step(float dt, const std::function<void(float)>& playStep);

private:
    // The column of the next unaimed or losing shot.
    int nextColumn();

    double playSeconds_;
    Aim aim_;
    double played_ = 0;
    float sinceShot_ = 0;
    int shots_ = 0;
};

} // namespace desktop
