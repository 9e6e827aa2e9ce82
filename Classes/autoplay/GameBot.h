#pragma once
// A player for tests, benchmarks and demos. Before each frame it looks at the game as a player
// would (the grid, the shoot brick's colour, the energy bar) and touches the screen like one:
// a tap on the column whose shot makes the best chain, an upward swipe in a column when the
// energy bar is full. With no match in sight it waits a while, then shoots where there is the
// most room. It never touches a paused, lost or busy game, nor inside the tap cooldown.
//
// A column's worth: the cells the matched brick sweeps (its row, its column, its 3 x 3 block,
// the random cells), a bonus for coins, and a lookahead of one step: a brick that the float-up
// brings under a brick of its colour adds the row that second step sweeps.

#include "engine/base/Geometry.h"

class DataManager;
class GameSession;

class GameBot {
public:
    // Frames the bot waits for a match before it shoots anyway.
    static constexpr int PATIENCE_FRAMES = 45;

    GameBot() = default;
    // Called by the session before every frame.
    void act(GameSession& session);

    // The column the bot would shoot into now and its worth (0 for no match), or -1.
    int chooseColumn(DataManager& grid, int shootColor, float* worth = nullptr) const;

    // The column a player who wants the game over shoots into: no match there, and the bricks
    // already reach lowest; -1 when every column matches or is full.
    int chooseLosingColumn(DataManager& grid, int shootColor) const;

    long shots() const { return shots_; }
    long skills() const { return skills_; }

private:
    // The touch under way: began at `from`, to end at `to` on the next frame.
    bool touching_ = false;
    engine::Vec2 touchEnd_;
    int waited_ = 0;
    long shots_ = 0;
    long skills_ = 0;
};
