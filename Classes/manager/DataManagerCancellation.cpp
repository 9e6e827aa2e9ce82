// The cancellation rules of the grid model: placing a shot, compacting, finding the lowest
// matching pair, sweeping what the upper brick's kind reaches, and moving the window up by the
// emptied rows. The grid itself (creation, refilling, geometry) lives in DataManager.cpp.
#include "manager/DataManager.h"

#include "data/Constant.h"
#include "manager/RulesOutlet.h"
#include "manager/ScoreManager.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

// Contents are exchanged while the records stay in their slots, so a pointer into the grid keeps
// naming the same cell but shows another brick afterwards.
void DataManager::swapData(BrickData& a, BrickData& b) { std::swap(a, b); }

// Runs a whole shot: the brick is written, executeCellate resolves one step, and the combo and
// level follow from its two results. Both flags must start false, because the sweeps only ever
// raise triggered.
void DataManager::insertBrickData(int row, int col, int color, BrickGrid& grid, int shot) {
    // A full column has no landing cell (row -1); nothing outside the grid may be written.
    if (!inGrid(row, col) || static_cast<int>(grid.size()) != rowCount ||
        !grid[static_cast<size_t>(row)][static_cast<size_t>(col)]) {
        engine::log("rules: shot %d into cell (%d, %d) refused, no such cell", shot, row, col);
        return;
    }
    BrickData* cell = grid[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
    cell->initWithColor(color);
    // checkCancellation accepts a pair only if one of its bricks has this origin, so without it
    // the shot could not match anything.
    cell->setComeFrom(BrickData::FROM_PLAYER);

    bool matched = false;
    bool triggered = false;
    executeCellate(grid, shot, matched, triggered);
    if (!triggered) {
        ScoreManager::getInstance()->resetCombo();
        RulesOutlet::getInstance()->playAudioEffect(8);
    }
    // The level rises after the step, so rows refilled during the step still come from the old
    // level's stage.
    if (matched) addLevel();
}

// The order of the stages matters. Compaction comes first, so that pairs are sought between bricks
// that really touch; the window moves only once the emptied rows are known, and the layer is told
// last, when the grid has settled. Row numbers taken before this call may be out of date after it,
// since both compaction and the final move can shift rows.
bool DataManager::executeCellate(BrickGrid& grid, int shot, bool& matched, bool& triggered) {
    reconstructData(grid, false);
    const EmptiedRows rows = checkCancellation(grid, shot, triggered, false);
    matched = !rows.empty();
    if (matched || triggered) ScoreManager::getInstance()->addCombo(false);
    // Only emptied rows that held a system brick move the window. Emptied rows {3: system, 4:
    // player} set matched but move it by one row, not two.
    dataMoveDown(grid, systemRowCount(rows));
    commitEmptyCells(grid);

    // Only the playing grid is shot at: its screen is the playing layer.
    if (IRulesPlayingLayer* layer = RulesOutlet::getInstance()->getPlayingLayer()) layer->shootArrive(shot);
    return matched;
}

// Works on every row but the top one, whose bricks cannot rise. It also readies the records for
// the next sweep by clearing effect marks and the positions of empty cells.
void DataManager::reconstructData(BrickGrid& grid, bool noMove) {
    if (rowCount < 2 || static_cast<int>(grid.size()) != rowCount) return;
    // If there is no brick below the top row, this start value stands and the window move is
    // worked out from it.
    int lowest = rowCount - 2;
    for (int row = rowCount - 2; row >= 0; --row) {
        auto& cells = grid[static_cast<size_t>(row)];
        for (int col = 0; col < colCount; ++col) {
            BrickData* cell = cells[static_cast<size_t>(col)].get();
            if (cell == nullptr) continue;
            const bool holdsBrick = cell->getColorIndex() != BrickData::COLOR_NONE;
            if (holdsBrick) lowest = row;
            // getCancellGrid skips cells that carry this mark, so a mark left from the last sweep
            // would shield the brick from the next one. It is cleared before the brick rises,
            // because the swap takes the mark along.
            cell->setEffect(false);
            // Rows are visited from the top down, so the brick rises until it hangs under the
            // next brick of its column (or reaches the top row); the bricks below it follow on
            // later passes.
            if (holdsBrick && isEmptyCell(grid[static_cast<size_t>(row + 1)][static_cast<size_t>(col)].get())) {
                int k = row + 1;
                // A brick in row 3 under empty rows 4 to 6 and a brick in row 7 is swapped three
                // times and ends in row 6.
                do {
                    BrickData* upper = grid[static_cast<size_t>(k)][static_cast<size_t>(col)].get();
                    BrickData* lower = grid[static_cast<size_t>(k - 1)][static_cast<size_t>(col)].get();
                    if (upper == nullptr || lower == nullptr) break;
                    swapData(*upper, *lower);
                    k += 1;
                } while (k < rowCount &&
                         isEmptyCell(grid[static_cast<size_t>(k)][static_cast<size_t>(col)].get()));
            }
            // The scans compare a cell's height before they look at its colour, so an old height
            // left in an empty cell could end them too early.
            if (!holdsBrick) cell->setPosition(engine::Vec2::ZERO);
        }
    }
    // Pull the window up until the lowest brick row is the life line's row; no brick moves
    // on screen because the window offset grows by the same number of rows.
    const int lifeRow = calRow(Constant::LIFE_LINE_PY);
    // With the lowest brick row at 7 and the life line's row at 4, the window moves by 3 rows; at
    // row 4 or below nothing moves.
    if (lowest - lifeRow > 0 && !noMove) dataMoveDown(grid, lowest - lifeRow);
}

// Climbs from row 0 and compares each brick with the one above it. In a match the lower brick is
// only cleared, while the upper one starts a sweep, and only swept cells enter the record and the
// emptied rows. For example, a player's brick of colour 2 in row 4 under an ordinary one of colour
// 2 in row 5 is cleared, and row 5 is swept from that column.
EmptiedRows DataManager::checkCancellation(BrickGrid& grid, int shot, bool& triggered,
                                           bool noMatch) {
    EmptiedRows rows;
    if (static_cast<int>(grid.size()) != rowCount) return rows;
    const float visibleHeight = RulesOutlet::getInstance()->getVisibleHeight();
    const auto& colors = Constant::COLOR_SYSTEM_VECTOR;
    std::vector<RowCol> sweep;

    for (int row = 0; row < rowCount - 1 && !isOutOfScreen(grid, row); ++row) {
        sweep.clear();
        bool found = false;
        bool top = false;
        for (int col = 0; col < colCount; ++col) {
            BrickData* lower = grid[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
            BrickData* upper = grid[static_cast<size_t>(row + 1)][static_cast<size_t>(col)].get();
            if (lower == nullptr || upper == nullptr) continue;
            // This leaves the column loop only: matches already found further left in the row are
            // still recorded before the search ends.
            if (lower->getPosition().y >= visibleHeight || upper->getPosition().y >= visibleHeight) {
                top = true;
                break;
            }
            // Origins and colours are compared through the backups, because a sweep from an
            // earlier column may already have cleared the live values of the row above. A match in
            // column 0 can sweep that whole row, and an equal pair in column 3 is still
            // recognised.
            if (lower->getComeFromBackup() == BrickData::FROM_EMPTY) continue;
            // A match needs a brick of the player's in the pair.
            if (lower->getComeFromBackup() != BrickData::FROM_PLAYER &&
                upper->getComeFromBackup() != BrickData::FROM_PLAYER) {
                continue;
            }
            if (upper->getCancellType() == BrickData::CELL_MULTICOLOR && !noMatch) {
                if (colors.empty()) {
                    ENGINE_ASSERT(false, "no colours in play");
                    continue;
                }
                const size_t colorCount = colors.size();
                // The chance of a hit is one in the number of system colours: a quarter with four
                // colours, and certain with one.
                if (static_cast<size_t>(std::rand()) % colorCount == 0) {
                    lower->clear();
                    if (upper->getFlag()) continue;
                    found = true;
                    getCancellGrid(row + 1, col, BrickData::CELL_MULTICOLOR, grid, sweep, 1,
                                   triggered, false);
                } else {
                    // Missed: the multicolour cell settles on the colour after the shot's.
                    upper->setCancellType(BrickData::CELL_NONE);
                    // With four colours, a lower brick of colour 3 gives (3 + 1) % 4 = 0, so the
                    // settled cell does not match the shot that missed.
                    const int next = static_cast<int>(
                        static_cast<size_t>(lower->getBackupColorIndex() + 1) % colorCount);
                    upper->setColorIndex(next);
                }
            } else if (upper->getBackupColorIndex() == lower->getBackupColorIndex() &&
                       upper->getBackupColorIndex() != BrickData::COLOR_NONE &&
                       upper->getCancellType() != BrickData::CELL_WHITE && !noMatch) {
                // The lower brick is cleared before the flag is read, so it goes even when the
                // upper one starts no sweep.
                lower->clear();
                if (upper->getFlag()) continue;
                found = true;
                // An ordinary upper brick has no effect of its own, so it is swept as
                // CELL_HORIZONTAL; a special one sets off its own kind.
                const BrickData::CellType type = upper->getCancellType() == BrickData::CELL_NONE
                                                     ? BrickData::CELL_HORIZONTAL
                                                     : upper->getCancellType();
                getCancellGrid(row + 1, col, type, grid, sweep, 1, triggered, false);
            }
        }
        // Only the lowest row with a match is resolved per step; the rest wait for the chain.
        if (found) {
            // Sweeps from all matching columns of this row share one list and are recorded as a
            // single step.
            dealCancellate(grid, sweep, rows, shot);
            break;
        }
        if (top) break;
    }
    return rows;
}

// Cancels one cell, then calls itself for each brick the kind reaches, passing that brick's own
// kind so that specials chain. The type argument can differ from the cell's stored kind, as when a
// match sweeps an ordinary brick as horizontal. depth is passed by value: it numbers the bricks of
// one loop in order, and separate branches may use the same numbers.
void DataManager::getCancellGrid(int row, int col, BrickData::CellType type, BrickGrid& grid,
                                 std::vector<RowCol>& sweep, int depth, bool& triggered,
                                 bool fromSkill) {
    if (!inGrid(row, col) || static_cast<int>(grid.size()) != rowCount) return;
    BrickData* cell = grid[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
    if (cell == nullptr) return;
    RulesOutlet* outlet = RulesOutlet::getInstance();
    const float visibleHeight = outlet->getVisibleHeight();
    // Only bricks wholly on screen are cancelled.
    if (cell->getPosition().y >= visibleHeight - Constant::BRICKHEIGHT) return;
    if (cell->getEffect()) return;
    // The mark is set before the life branch, so a life cell reached twice in one step is only
    // turned ordinary and stays. Once reconstructData has cleared the mark, a later step can
    // cancel it.
    cell->setEffect(true);

    if (type == BrickData::CELL_LIFE) {
        // A life cell survives its first hit as an ordinary brick.
        cell->setCancellType(BrickData::CELL_NONE);
        const engine::Vec2 centre =
            cell->getPosition() + engine::Vec2(Constant::BRICKWIDTH / 2, Constant::BRICKHEIGHT / 2);
        outlet->playGridAnimation("Comp_", centre, 21);
        triggered = true;
        outlet->playAudioEffect(7);
        return;
    }

    cell->clear();
    // The kind is stored before the switch to horizontal below, so the record of a coin or
    // multicolour cell still names what it was.
    cell->setTriggeredFrom(type);
    sweep.push_back({row, col});

    // A coin or multicolour cell hit directly (where the match or the skill started) sweeps
    // its row; reached by another sweep it is simply cancelled.
    if (depth == 1 && (type == BrickData::CELL_COIN || type == BrickData::CELL_MULTICOLOR)) {
        type = BrickData::CELL_HORIZONTAL;
    }

    switch (type) {
    case BrickData::CELL_BOMB:
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = row + dr;
                const int c = col + dc;
                // At a corner such as (0, 0) only four of the nine places lie in the grid.
                if (!inGrid(r, c)) continue;
                BrickData* next = grid[static_cast<size_t>(r)][static_cast<size_t>(c)].get();
                if (isEmptyCell(next)) continue;
                // The number is stored before it is raised: a bomb entered at depth 1 gives its
                // neighbours 1, 2, 3 and so on, and dealCancellate copies the numbers into the
                // shot's record.
                next->setCellIndex(depth);
                depth += 1;
                getCancellGrid(r, c, next->getCancellType(), grid, sweep, depth, triggered, false);
            }
        }
        triggered = true;
        break;
    case BrickData::CELL_RANDOM: {
        const int picks = fromSkill ? Constant::RANDOM_CANCELL_COUNT - 1
                                    : Constant::RANDOM_CANCELL_COUNT;
        std::vector<BrickData*> candidates;
        // The random cell was cleared above, so it cannot be among its own candidates. This call
        // also writes the row and column that the picks below read.
        getVisibleBrick(grid, candidates);
        // The list is not rebuilt between picks, so a brick already taken by a chained sweep can
        // still be drawn and uses up a turn. Fewer candidates than picks simply ends the loop
        // early.
        for (int made = 0; made < picks && !candidates.empty(); ++made) {
            const size_t k = static_cast<size_t>(std::rand()) % candidates.size();
            BrickData* next = candidates[k];
            depth += 1;
            getCancellGrid(next->getRow(), next->getCol(), next->getCancellType(), grid, sweep,
                           depth, triggered, false);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
        }
        triggered = true;
        break;
    }
    case BrickData::CELL_VERTICAL:
        for (int r = 0; r < rowCount && !isOutOfScreen(grid, r); ++r) {
            BrickData* next = grid[static_cast<size_t>(r)][static_cast<size_t>(col)].get();
            if (isEmptyCell(next)) continue;
            // The column runs off the top of the screen: stop there without setting anything off.
            if (next->getPosition().y > visibleHeight - Constant::BRICKHEIGHT) return;
            next->setCellIndex(depth);
            depth += 1;
            getCancellGrid(r, col, next->getCancellType(), grid, sweep, depth, triggered, false);
        }
        triggered = true;
        break;
    case BrickData::CELL_HORIZONTAL:
        for (int c = 0; c < colCount; ++c) {
            BrickData* next = grid[static_cast<size_t>(row)][static_cast<size_t>(c)].get();
            // The starting cell is already cleared here, so the sweep passes over it along with
            // the gaps in the row.
            if (isEmptyCell(next)) continue;
            next->setCellIndex(depth);
            depth += 1;
            getCancellGrid(row, c, next->getCancellType(), grid, sweep, depth, triggered, false);
        }
        triggered = true;
        break;
    // Ice reaches no other brick but still counts as setting something off, so the shot keeps its
    // combo.
    case BrickData::CELL_ICE:
        triggered = true;
        break;
    // Ordinary bricks, and coins or multicolour cells reached by another sweep, are cancelled
    // without raising triggered.
    default:
        break;
    }
}

// Reads everything it needs from the swept cells before the last loop commits them, because the
// commit replaces the backups that hold the old colours and origins. Each entry of sweep must name
// an existing record, which getCancellGrid ensures by adding only cells it has cleared. An empty
// sweep still raises the base points and stores an empty list.
void DataManager::dealCancellate(BrickGrid& grid, std::vector<RowCol>& sweep, EmptiedRows& rows,
                                 int shot) {
    ScoreManager::getInstance()->doublingBaseIntegral();

    std::vector<CellAttr> attrs;
    attrs.reserve(sweep.size());
    for (const RowCol& place : sweep) {
        const auto& cells = grid[static_cast<size_t>(place.row)];
        const BrickData* cell = cells[static_cast<size_t>(place.col)].get();
        attrs.push_back({cell->getPosition(), cell->getTriggeredFrom(), cell->getCellIndex(),
                         cell->getBackupColorIndex()});

        bool rowEmpty = true;
        bool heldSystemBrick = false;
        for (const auto& other : cells) {
            if (other == nullptr) continue;
            // Live colours decide whether the row is empty, so one surviving brick, such as a life
            // cell just hit, keeps the row out.
            if (other->getColorIndex() != BrickData::COLOR_NONE) rowEmpty = false;
            if (other->getComeFromBackup() == BrickData::FROM_SYSTEM) heldSystemBrick = true;
        }
        // A row usually appears in the sweep once per cancelled cell, but it is noted only once.
        if (rowEmpty && rows.find(place.row) == rows.end()) {
            rows.emplace(place.row,
                         heldSystemBrick ? BrickData::FROM_SYSTEM : cell->getComeFromBackup());
        }
    }
    sweep.clear();
    // An earlier list for the shot, not yet shown, stays; this one is dropped.
    cellAttrsByShot.emplace(shot, std::move(attrs));

    for (int row = 0; row < rowCount && !isOutOfScreen(grid, row); ++row) {
        for (const auto& cell : grid[static_cast<size_t>(row)]) {
            if (cell == nullptr) continue;
            // Writing a value back to itself is not idle: the setters also set the backups, which
            // until now held the state before the sweep.
            cell->setColorIndex(cell->getColorIndex());
            cell->setComeFrom(cell->getComeFrom());
        }
    }
}

// Column, row and two-row skills cancel each visible brick they cover as its own kind; other
// kinds, or an area with no visible brick, start one sweep of the skill's kind at (row, col). A
// demonstration changes neither combo nor window and reports to the shop layer instead of the
// playing layer.
void DataManager::specialCancell(BrickGrid& grid, BrickData::CellType type, int row, int col,
                                 bool demo) {
    if (!demo) {
        ScoreManager::getInstance()->addCombo(true);
        // Compaction must come before the bricks are collected, since it swaps records between
        // cells and may move the window; row and col are matched against the packed grid.
        reconstructData(grid, false);
    }
    std::vector<BrickData*> bricks;
    getAllCancellBrick(grid, type, row, col, bricks);

    bool triggered = false;
    std::vector<RowCol> sweep;
    if (!bricks.empty()) {
        for (BrickData* brick : bricks) {
            // Each brick starts at depth 1, so a coin or multicolour cell under the skill counts
            // as hit directly and sweeps its whole row.
            getCancellGrid(brick->getRow(), brick->getCol(), brick->getCancellType(), grid, sweep,
                           1, triggered, true);
        }
    } else {
        getCancellGrid(row, col, type, grid, sweep, 1, triggered, true);
    }

    EmptiedRows rows;
    dealCancellate(grid, sweep, rows, 1);
    if (!demo) dataMoveDown(grid, systemRowCount(rows));
    commitEmptyCells(grid);

    RulesOutlet* outlet = RulesOutlet::getInstance();
    if (demo) {
        if (IRulesShopLayer* layer = outlet->getShopLayer()) layer->useSkillCompelet(1);
    } else if (IRulesPlayingLayer* layer = outlet->getPlayingLayer()) {
        layer->shootArrive(1);
    }
}

void DataManager::getAllCancellBrick(BrickGrid& grid, BrickData::CellType type, int row, int col,
                                     std::vector<BrickData*>& out) {
    // For other kinds out stays empty, which makes specialCancell sweep from the single cell
    // instead.
    if (type != BrickData::CELL_VERTICAL && type != BrickData::CELL_HORIZONTAL &&
        type != BrickData::CELL_TWO_ROWS) {
        return;
    }
    std::vector<BrickData*> visible;
    getVisibleBrick(grid, visible);
    for (BrickData* brick : visible) {
        bool take = false;
        if (type == BrickData::CELL_VERTICAL) take = brick->getCol() == col;
        if (type == BrickData::CELL_HORIZONTAL) take = brick->getRow() == row;
        // The double-row skill passes its second row in the column argument.
        if (type == BrickData::CELL_TWO_ROWS) take = brick->getRow() == row || brick->getRow() == col;
        if (take) out.push_back(brick);
    }
}

// Sets the backups of cleared cells to empty as well. Without this, checkCancellation, which reads
// backups, could still match a brick that is gone; the FROM_EMPTY origin makes it skip such a cell
// as the lower half of a pair.
void DataManager::commitEmptyCells(BrickGrid& grid) {
    for (int row = 0; row < rowCount && !isOutOfScreen(grid, row); ++row) {
        for (const auto& cell : grid[static_cast<size_t>(row)]) {
            if (cell == nullptr || cell->getColorIndex() != BrickData::COLOR_NONE) continue;
            cell->setColorIndex(BrickData::COLOR_NONE);
            cell->setComeFrom(BrickData::FROM_EMPTY);
        }
    }
}

// Rows {2: system, 5: player} give 1. Rows that held no system brick were built by shots alone and
// must not pull the window up.
int DataManager::systemRowCount(const EmptiedRows& rows) {
    int count = 0;
    for (const auto& entry : rows) {
        if (entry.second == BrickData::FROM_SYSTEM) ++count;
    }
    return count;
}
