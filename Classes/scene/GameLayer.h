#pragma once
// The playing layer: the grid of cell sprites, the player's shoot brick and the shots.
//
// A game starts when the layer is made (initGame): the per-game singletons are made fresh,
// the level, brick size and grid are set up and one sprite per cell is created. Every frame
// the grid sinks, the life line creeps down and every sprite is re-bound to its draw cell;
// the redraw that finds a brick at the dead line loses the game and opens the end-of-game
// layer. A tap fires a copy of the shoot brick up a column; the grid model resolves the shot
// and calls shootArrive after each cancellation step, which shows the step (points, pop-ups,
// sounds, particles, flying coins, a shake, the slides) and asks for the next one.
//
// The sources are split by concept: GameLayer.cpp (start and frame loop), GameLayerRedraw.cpp
// (redraw, loss, roll-back), GameLayerShooting.cpp (shoot brick and shots),
// GameLayerChain.cpp (showing a cancellation step and the chain).
//
// The layer registers itself with the rules' outlet as the playing layer while it is on
// stage. Ownership: a reference-counted engine node, handed out autoreleased; the cell
// sprites and the shoot brick are its children; the shoot brick's record is owned here.
// Main thread only.

#include "manager/DataManager.h"
#include "manager/RulesOutlet.h"

#include "engine/core/Layer.h"
#include "engine/scene/Scale9Sprite.h"

#include <memory>
#include <vector>

class Brick;

// One sprite per grid cell: [row][col], sprite (r, c) always shows draw cell (r, c).
using BrickSpriteGrid = std::vector<std::vector<Brick*>>;

class GameLayer : public engine::Layer, public IRulesPlayingLayer {
public:
    // Tag of the end-of-game layer on the scene, and its z-order.
    static constexpr int GAME_OVER_TAG = 100;
    static constexpr int GAME_OVER_Z = 10;
    // Speed of the fast drop while the grid hangs above the life line, points per second.
    static constexpr float HANG_FALL_SPEED = 700.0f;
    // Seconds between two roll-back steps after a continue.
    static constexpr float ROLLBACK_INTERVAL = 0.01f;

    ENGINE_CREATE_FUNC(GameLayer)
    // Content size = the visible size, not lost, then initGame.
    bool init() override;
    ~GameLayer() override;

    // ---- start and frame loop ----
    void initGame();
    void initBrick();
    // Sinks the grid, moves the life line and redraws, unless a chain is shown, the game is
    // lost, a roll-back runs or a newbie guide is open.
    void update(float dt) override;
    void onEnter() override;
    // Pausing the game pauses everything on this layer with it: the shots in flight, the
    // sliding bricks of a chain, the pop-ups and bursts, so that nothing lands, scores or ends
    // the game under the pause overlay. Resuming lets all of it go on.
    void pause() override;
    void resume() override;
    // Leaving the stage: the sprites go, the frame loop stops, the outlet forgets the layer.
    void onExit() override;

    // ---- redraw, loss, roll-back ----
    // Re-binds every sprite to its draw cell; the first brick at or below the dead line loses
    // the game (unless a roll-back runs). dt is not used.
    void drawBrick(float dt) override;
    // One step of the roll-back after a continue: lifts the grid, then redraws.
    void rollbackBrick(float dt);
    // Starts the roll-back steps (the continue calls this); the redraw stops them once the
    // lowest brick is above the life line.
    void startRollBack();
    bool isRollingBack() const;
    // Opens the end-of-game layer on the scene (tag 100, z 10).
    void popGameOverLayer();
    bool isGameOver() const { return gameOver_; }
    void setGameOver(bool over) { gameOver_ = over; }

    // ---- shooting ----
    // Fires a copy of the shoot brick up the tapped column; false (nothing fired) outside the
    // visible area, after the loss or while a chain is shown.
    bool doTouchEvent(engine::Touch* touch);
    bool shootAt(const engine::Vec2& location);
    // The column under the touch.
    int getColInFixType(engine::Touch* touch) const;
    // The flying copy has arrived: place the brick and run the first step (dropped after the
    // loss).
    void shootArriveCallback(int row, int col, int color, int shot);
    // Lower-left corner of cell (row, col) on screen; fixed leaves out the window offset and
    // the sinking.
    engine::Vec2 calPosition(int row, int col, bool fixed) const;

    // ---- showing a step and the chain ----
    // Called by the grid model after each cancellation step: show it, then run the next step.
    void shootArrive(int shot) override;
    // The next step of a chain.
    void executeCellateCallback(BrickGrid& grid, int shot);

    BrickSpriteGrid& getBrick() { return brick_; }
    Brick* getShootBrick() const { return shootBrick_; }
    BrickData* getShootBrickData() const { return shootBrickData_.get(); }
    engine::Scale9Sprite* getLifeLineSprite() const { return lifeLineSprite_; }

private:
    // Game start pieces.
    void resetGameSingletons();
    void chooseStartLevel();
    void sizeBricks();
    void createShootBrick();
    // The colour of column 1's lowest brick in the actual grid, or -1.
    int lowestColorOfColumn(int col) const;
    // Showing a step.
    void showCancelledCell(const CellAttr& cell);
    void flyCoin(const engine::Vec2& from);
    void slideBricks(BrickGrid& grid, int shot);
    void removeAllSprites();

    BrickSpriteGrid brick_;
    Brick* shootBrick_ = nullptr;
    std::unique_ptr<BrickData> shootBrickData_;
    engine::Scale9Sprite* lifeLineSprite_ = nullptr;
    bool gameOver_ = false;
};
