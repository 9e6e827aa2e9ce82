#pragma once
// What each of the eight skills does to a grid. The skill bar picks the operation by skill
// type, adds sounds and animations and pays the energy; the skill shop runs the same
// operations on its demonstration grid with demo set. The cancelling skills end in
// DataManager::specialCancell, which records the step as shot 1 and hands it on.
//
// No state of its own: a process-wide instance made on first use and deleted by destory()
// at game start. Main thread only.

#include "data/SkillBaseData.h"
#include "manager/DataManager.h"

#include <vector>

class SkillManager {
public:
    // Skill numbers shared by the skill table's "ID" column, the chosen skill and the player data.
    enum SkillType : int32_t {
        SKILL_NONE = 0,
        SKILL_ROW = 1,          // the row of the swiped column's lowest brick
        SKILL_RANDOM = 2,       // the first visible brick and four random ones
        SKILL_BOMB = 3,         // the 3 x 3 block around the swiped column's lowest brick
        SKILL_RANDOM_COLOR = 4, // every visible brick gets a new colour and cell type
        SKILL_COLUMN = 5,       // the swiped column
        SKILL_ADD_BOMB = 6,     // up to five random visible bricks become bombs
        SKILL_TWO_ROWS = 7,     // the lowest brick's row and the row above it
        SKILL_ALL_COLUMNS = 8,  // every column
    };

    static SkillManager* getInstance();
    // Spelled as the game requires.
    static void destory();

    SkillManager(const SkillManager&) = delete;
    SkillManager& operator=(const SkillManager&) = delete;

    // Cancels the visible bricks of the row of column col's lowest brick (nothing, but still
    // a recorded step, when the column is empty).
    // Spelled as the game requires.
    void doHCancellate(DataManager* dm, BrickGrid& grid, int col, bool demo);
    // Cancels the visible bricks of column col.
    // Spelled as the game requires.
    void doVCancellate(DataManager* dm, BrickGrid& grid, int col, bool demo);
    // Cancels the row of column col's lowest brick and the row above it (below it when the
    // row above is off the screen).
    // Spelled as the game requires.
    void doHDoubleCancellate(DataManager* dm, BrickGrid& grid, int col, bool demo);
    // Cancels the first visible brick as a random cell, which takes four more at random.
    // Spelled as the game requires.
    void doRCancellate(DataManager* dm, BrickGrid& grid, bool demo);
    // Cancels the 3 x 3 block around (row, col); nothing when no brick is visible.
    // Spelled as the game requires.
    void doBombCancellate(DataManager* dm, BrickGrid& grid, int row, int col, bool demo);
    // Cancels every column, one recorded step per column.
    // Spelled as the game requires.
    void doBigBombCancellate(DataManager* dm, BrickGrid& grid, bool demo);
    // Gives every visible brick a random colour and a random cell type of the level (ordinary
    // in the demo), then redraws. Nothing is cancelled.
    void doRandomColor(DataManager* dm, BrickGrid& grid, bool demo);
    // Turns up to five random visible bricks into bombs and appends them to out; no redraw
    // (the skill bar animates them first).
    void doAddBomb(DataManager* dm, BrickGrid& grid, std::vector<BrickData*>& out);
    // Copies the actual grid into the draw grid and has the current scene's layer redraw.
    void drawOnce(DataManager* dm, bool demo);

    static int fromSkillTypeToInt(SkillType type) { return static_cast<int>(type); }
    // n for a skill number, SKILL_NONE for anything else.
    static SkillType fromIntToSkillType(int n);

private:
    SkillManager() = default;

    // Row of the lowest brick of the column, scanning up to the first row off the screen;
    // -1 when there is none.
    static int lowestBrickRow(DataManager* dm, const BrickGrid& grid, int col);
};
