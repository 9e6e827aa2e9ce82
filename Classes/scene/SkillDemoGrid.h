#pragma once
// The skill shop's demonstration grid: 5 rows of 4 bricks of the shop's own grid model
// (DataManager::getBuyScenInstance), drawn LIFT points above the model's positions so that it
// sits above the carousel. A skill fires on it through the skill bar's effect operations with
// the demonstration flag, as in a game; the grid rules report the cancellation back (through
// the shop layer, which the rules' outlet knows as the shop), the cancelled bricks burst and
// the rest close up.
//
// The shop layer owns the grid and hosts its brick sprites (children of the layer, at z-order
// 0); the grid keeps plain pointers to them, null where a cell is empty. Main thread only.

#include "engine/base/Geometry.h"

#include <vector>

class Brick;
struct CellAttr;
class GameSkillLayer;

namespace engine {
class Node;
} // namespace engine

class SkillDemoGrid {
public:
    static constexpr int ROWS = 5;
    static constexpr int COLS = 4;
    // How far above the grid model's positions the bricks are drawn.
    static constexpr float LIFT = 600.0f;

    // `layer` holds the bricks and the actions that move them; it outlives the grid.
    explicit SkillDemoGrid(engine::Node* layer);
    SkillDemoGrid(const SkillDemoGrid&) = delete;
    SkillDemoGrid& operator=(const SkillDemoGrid&) = delete;

    // Sets the model to level 2 with ROWS x COLS cells, sizes the bricks to four columns of the
    // window, makes both grids without special cells and a sprite for every filled cell.
    void initBrickData();
    // Fills every empty cell afresh (no special cells) and redraws.
    void resetBrickData();
    // Redraws from the model: the drawn grid becomes a copy of the actual one, sprites come and
    // go with the cells. Nothing once stopped.
    void drawBrick();

    // Fires skill `type` (1 to 8) at `point` through the skill bar. False for any other type.
    bool showSkillEffect(GameSkillLayer& skillBar, int type, const engine::Vec2& point);
    // A cancellation has been applied to the model: redraw, and burst every cell cancelled
    // under shot number `shot` (forgetting them).
    void showCancellation(int shot);
    // Slides the bricks above each gap down, then settles the model and redraws.
    void moveBrick(int shot);

    // The shop is left: no more redraws, so late effect callbacks change nothing on screen.
    void stop() { stopped_ = true; }

    // Where cell (row, col) is drawn.
    engine::Vec2 demoPosition(int row, int col) const;
    // The sprite of cell (row, col), or null where the cell is empty.
    Brick* getDemoBrick(int row, int col) const;

private:
    // Makes the sprite of a drawn record and puts it on the layer.
    Brick* makeDemoBrick(int row, int col, const engine::Vec2& position);
    // The particle burst of one cancelled cell, on the scene.
    void showEffect(const CellAttr& cell);

    engine::Node* layer_;
    std::vector<std::vector<Brick*>> demoBricks_;
    bool stopped_ = false;
};
