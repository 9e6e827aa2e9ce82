#pragma once
// The brick grid and the rules that change it.
//
// The grid is a window onto an endless column of rows, rows counted from the bottom (row 0,
// nearest the player), columns from the left. Two grids of the same shape exist: the actual
// grid, on which the rules run, and the draw grid, a copy that the cell sprites show and that
// the layers refresh from the actual grid when they are ready to show a step. The instance
// owns every record of both grids.
//
// Two instances exist: one for the playing scene and one for the skill shop's demonstration
// grid. They share the code and the globals of namespace Constant. Random numbers come from
// the game's generator (gameRand, platform/GameRandom.h), seeded from the engine clock at game
// start.
//
// The rules reach layers, sounds, the stage table and the player data through RulesOutlet.
// Main thread only.

#include "entity/BrickData.h"
#include "entity/CellAttr.h"
#include "entity/RowCol.h"
#include "platform/SeedClock.h"
#include "engine/base/Geometry.h"

#include <map>
#include <memory>
#include <vector>

// rowCount rows of colCount records; a null record is a cell not made yet.
using BrickGrid = std::vector<std::vector<std::unique_ptr<BrickData>>>;
// Special-cell kind -> running total of the weights, ordered by kind.
using SpecialWeights = std::map<int, int>;
// Row -> origin of a row that a cancellation step left wholly empty.
using EmptiedRows = std::map<int, BrickData::FromType>;

class DataManager {
public:
    // The playing scene's instance, made on first call with no rows and Constant::INIT_COL
    // columns.
    // Spelled as the game requires.
    static DataManager* getGameScenInstance();
    // The skill shop's instance, made on first call; the shop sets its size before use.
    // Spelled as the game requires.
    static DataManager* getBuyScenInstance();
    // Free the instance with both grids; the next get makes a fresh one.
    static void destroyGameSceneDM();
    static void destroyBuySceneDM();
    // Seeds the game's generator with the engine clock's current time in whole seconds, as a
    // game start does; `read` says which of the game's clock reads it is (a recording notes it).
    static void seedRandomFromClock(SeedRead read);

    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // ---- grid model ----

    // Allocates both grids at rowCount x colCount and fills them identically cell by cell
    // from the stage of the current level; noSpecials makes every brick ordinary.
    void initBrickData(bool noSpecials);
    // Fills cell (row, col) of the grid, reusing its record (reset) or making one: empty below
    // the life line; otherwise the given colour and type, or a random colour and a random
    // type drawn from the weights when colour is -1; ordinary when noSpecials. Returns it.
    BrickData* createSystemBrick(BrickGrid& grid, int row, int col, const SpecialWeights& weights,
                                 int color, BrickData::CellType type, bool noSpecials);
    // The running totals of the special-cell weights of the stage for the level; empty when
    // no stage applies.
    SpecialWeights specialWeights(int level) const;
    // The kind a draw d (0..9999) picks: the first weight entry whose running total is at
    // least d, or an ordinary brick when none is.
    static BrickData::CellType drawCellType(const SpecialWeights& weights, int draw);

    BrickGrid& getBrickDrawData() { return brickDrawData; }
    BrickGrid& getBrickActualData() { return brickActualData; }

    // The landing cell of a shot into the column as (x = row, y = col): the lowest empty cell
    // of the actual grid's column, or row -1 when the column has none (or does not exist).
    engine::Vec2 findEmptyPlace(int col);
    // Refills the top n rows of the grid with fresh bricks of the current level.
    void genBrickData(BrickGrid& grid, int n);
    // Moves the window up by n rows: rows n and above move down n places, the former bottom
    // rows are refilled at the top; screen positions stay because cellationRow grows by n.
    void dataMoveDown(BrickGrid& grid, int n);
    // Advances the level (capped at BASE_LEVEL + 136) and sets the colour sets and speeds
    // of its stage; the player's colours follow the stage a screen's worth of rows earlier.
    void addLevel();
    int getCurrLevel() const { return currLevel; }
    void setCurrLevel(int level) { currLevel = level; }

    // Sinks the field by FALL_SPEED x dt (a negative dt lifts it); returns the total.
    float addTotalTime(float dt);
    float getFallDis() const { return fallDis; }
    // A random colour of the player's colour set (0 and a log line when the set is empty).
    int getShootBrickColor();
    // Counts a shot and returns its number, from 1 in each game.
    int getShootIndex();
    // Spelled as the game requires.
    int getCellationRow() const { return cellationRow; }
    // Spelled as the game requires.
    void addCellationRow(int n) { cellationRow += n; }
    bool isCancelling() const { return cancelling; }
    void setCancelling(bool value) { cancelling = value; }

    int getRowCount() const { return rowCount; }
    void setRowCount(int count) { rowCount = count; }
    int getColCount() const { return colCount; }
    void setColCount(int count) { colCount = count; }
    // How the game was continued: 0 not, 1 by a video advert, 2 with coins.
    int getContinueState() const { return continueState; }
    void setContinueState(int state) { continueState = state; }

    // For each shot number, the cells cancelled by its latest recorded step. The playing
    // layer (or the shop) erases a shot's entry once it has shown it.
    std::map<int, std::vector<CellAttr>>& getCellAttrsByShot() { return cellAttrsByShot; }

    // Row of a height and column of an x on screen (truncated towards zero).
    int calRow(float y) const;
    int calCol(float x) const;
    // Lower-left corner of cell (row, col) on screen; fixed or noFall leave out the window
    // offset and the sinking.
    engine::Vec2 calPosition(int row, int col, bool fixed, bool noFall) const;
    // Whether the row lies wholly above the screen (judged by its column-0 record). Rows
    // outside the grid count as above the screen, so loops over rows stop there.
    bool isOutOfScreen(const BrickGrid& grid, int row) const;
    // Appends the bricks the player can see, in row-major order from the bottom left, writing
    // their row and col.
    void getVisibleBrick(const BrickGrid& grid, std::vector<BrickData*>& out) const;

    // ---- cancellation rules ----

    // A shot has landed in cell (row, col): place the player's brick and run the first step;
    // a step that set nothing off resets the combo, one that emptied a row raises the level.
    // A landing cell outside the grid (a full column) is refused with a log line.
    void insertBrickData(int row, int col, int color, BrickGrid& grid, int shot);
    // One cancellation step for the shot: compact, find and sweep the lowest match, record
    // it, move the window up by the emptied rows and tell the playing layer. Returns matched
    // (a row was emptied); triggered tells whether a sweep set something off.
    // Spelled as the game requires.
    bool executeCellate(BrickGrid& grid, int shot, bool& matched, bool& triggered);
    // Compaction: every column's bricks packed against the top with no gaps, then (unless
    // noMove) the window moved up until the lowest brick row is the life line's row.
    void reconstructData(BrickGrid& grid, bool noMove);
    // Finds the lowest row with a vertical pair that matches (one brick of it the player's),
    // sweeps from the upper bricks of that row and records the step. Returns the rows the
    // step emptied. noMatch makes no pair match.
    EmptiedRows checkCancellation(BrickGrid& grid, int shot, bool& triggered, bool noMatch);
    // The sweep from cell (row, col) cancelled as the given kind; special cells reached set off
    // their own effect. Appends every cancelled cell to sweep.
    // Spelled as the game requires.
    void getCancellGrid(int row, int col, BrickData::CellType type, BrickGrid& grid,
                        std::vector<RowCol>& sweep, int depth, bool& triggered, bool fromSkill);
    // Records a step: raises the base points, stores the cancelled cells under the shot
    // number (an earlier list for the shot stays), notes the emptied rows and commits colours
    // and origins.
    // Spelled as the game requires.
    void dealCancellate(BrickGrid& grid, std::vector<RowCol>& sweep, EmptiedRows& rows, int shot);
    // A skill's cancellation of the given kind at (row, col), recorded as shot 1. demo is set
    // only by the skill shop's demonstration.
    // Spelled as the game requires.
    void specialCancell(BrickGrid& grid, BrickData::CellType type, int row, int col, bool demo);
    // The visible bricks a skill of the kind sweeps: 3 the column col, 4 the row row, 10 the
    // rows row and col; none for other kinds.
    // Spelled as the game requires.
    void getAllCancellBrick(BrickGrid& grid, BrickData::CellType type, int row, int col,
                            std::vector<BrickData*>& out);
    // Exchanges all fields of the two records.
    void swapData(BrickData& a, BrickData& b);

private:
    DataManager(int rows, int cols);

    bool inGrid(int row, int col) const {
        return row >= 0 && row < rowCount && col >= 0 && col < colCount;
    }
    // Commits the emptiness of every empty visible cell to its backups.
    void commitEmptyCells(BrickGrid& grid);
    // Number of emptied rows that held a brick of the grid (origin system).
    static int systemRowCount(const EmptiedRows& rows);
    // Colours k-1 down to 0 of a stage's colour count k (1..8); nothing for other counts.
    static void fillColors(std::vector<BrickData::ColorType>& colors, int count);

    int rowCount;
    int colCount;
    std::map<int, std::vector<CellAttr>> cellAttrsByShot;
    BrickGrid brickDrawData;
    BrickGrid brickActualData;
    int cellationRow = 0;
    float fallDis = 0.0f;
    int shootCounter = 0;
    bool cancelling = false;
    int currLevel;
    int continueState = 0;
};
