/*
 * The skills change a grid in two ways. The cancelling ones work out a target and pass it to
 * DataManager::specialCancell with the cell type whose sweep they borrow; the recolouring and
 * add-bomb skills edit the visible bricks in place. Rows count upwards from 0 at the bottom, and
 * DataManager decides which of them are on the screen. drawOnce brings in-place edits to the
 * display by copying the actual grid to the draw grid before asking a layer to redraw.
 */
#include "manager/SkillManager.h"

#include "data/Constant.h"
#include "manager/RulesOutlet.h"
#include "manager/GameState.h"
#include "engine/base/Log.h"

#include <cstdlib>
#include <memory>

namespace {

// Row given to the sweep when a skill finds no brick: outside every grid, so nothing is swept.
constexpr int kNoRow = 9999;
// Most bricks the add-bomb skill turns into bombs.
constexpr int kMostNewBombs = 5;

} // namespace

SkillManager* SkillManager::getInstance() {
    return GameState::get().getOrMake<SkillManager>(GameSlot::SKILLS, [] { return std::unique_ptr<SkillManager>(new SkillManager()); });
}

void SkillManager::destory() { GameState::get().reset(GameSlot::SKILLS); }

// The skills of the enumeration are the ones the skill table counts.
static_assert(SkillManager::SKILL_ROW == SkillBaseData::FIRST_SKILL &&
                  SkillManager::SKILL_ALL_COLUMNS == SkillBaseData::SKILL_COUNT,
              "SkillManager::SkillType and SkillBaseData count different skills");

// The range test is enough because the skill numbers run from 1 to 8 without a gap: 0 and 9 both
// give SKILL_NONE. A gap in the enumeration would let a number through that names no skill.
SkillManager::SkillType SkillManager::fromIntToSkillType(int n) {
    if (n >= SKILL_ROW && n <= SKILL_ALL_COLUMNS) return static_cast<SkillType>(n);
    return SKILL_NONE;
}

// A place counts as empty when its pointer is null or its brick has COLOR_NONE. With rows 0 and 1
// empty in that sense and a coloured brick in row 2, the result is 2. The column is checked first
// because the grid is indexed without bounds checks.
int SkillManager::lowestBrickRow(DataManager* dm, const BrickGrid& grid, int col) {
    if (col < 0 || col >= dm->getColCount()) return -1;
    for (int row = 0; row < dm->getRowCount() && !dm->isOutOfScreen(grid, row); ++row) {
        const BrickData* cell = grid[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
        if (cell != nullptr && cell->getColorIndex() != BrickData::COLOR_NONE) return row;
    }
    return -1;
}

void SkillManager::doHCancellate(DataManager* dm, BrickGrid& grid, int col, bool demo) {
    const int lowest = lowestBrickRow(dm, grid, col);
    const int row = lowest < 0 ? kNoRow : lowest;
    dm->specialCancell(grid, BrickData::CELL_HORIZONTAL, row, col, demo);
}

void SkillManager::doVCancellate(DataManager* dm, BrickGrid& grid, int col, bool demo) {
    dm->specialCancell(grid, BrickData::CELL_VERTICAL, 0, col, demo);
}

void SkillManager::doHDoubleCancellate(DataManager* dm, BrickGrid& grid, int col, bool demo) {
    const int lowest = lowestBrickRow(dm, grid, col);
    int row = kNoRow;
    int secondRow = kNoRow;
    if (lowest >= 0) {
        row = lowest;
        // With the lowest brick in row 3 the sweep takes rows 3 and 4; if row 4 is off the screen
        // it takes rows 3 and 2.
        secondRow = dm->isOutOfScreen(grid, lowest + 1) ? lowest - 1 : lowest + 1;
    }
    // The second row travels in the column argument of the double-row sweep.
    dm->specialCancell(grid, BrickData::CELL_TWO_ROWS, row, secondRow, demo);
}

void SkillManager::doRCancellate(DataManager* dm, BrickGrid& grid, bool demo) {
    std::vector<BrickData*> visible;
    dm->getVisibleBrick(grid, visible);
    int row = 0;
    int col = 0;
    // With nothing visible the sweep is still called, at row 0 and column 0; front() on an empty
    // vector would be undefined behaviour.
    if (!visible.empty()) {
        row = visible.front()->getRow();
        col = visible.front()->getCol();
    }
    dm->specialCancell(grid, BrickData::CELL_RANDOM, row, col, demo);
}

void SkillManager::doBombCancellate(DataManager* dm, BrickGrid& grid, int row, int col, bool demo) {
    std::vector<BrickData*> visible;
    dm->getVisibleBrick(grid, visible);
    // Leaving here means specialCancell is not called at all, unlike the row, column and random
    // skills, which call it even when they find no brick.
    if (visible.empty()) return;
    dm->specialCancell(grid, BrickData::CELL_BOMB, row, col, demo);
}

void SkillManager::doBigBombCancellate(DataManager* dm, BrickGrid& grid, bool demo) {
    // Each column is a step of its own: one combo each, each handed on before the next.
    for (int col = 0; col < dm->getColCount(); ++col) {
        dm->specialCancell(grid, BrickData::CELL_VERTICAL, 0, col, demo);
    }
}

void SkillManager::doRandomColor(DataManager* dm, BrickGrid& grid, bool demo) {
    // The weights depend on the level and not on the brick, so one lookup serves the whole loop.
    const SpecialWeights weights = dm->specialWeights(dm->getCurrLevel());
    const auto& colors = Constant::COLOR_SYSTEM_VECTOR;
    std::vector<BrickData*> visible;
    dm->getVisibleBrick(grid, visible);
    for (BrickData* brick : visible) {
        // The colour number is drawn before the test for an empty list, and the type number below
        // is drawn in the demo too, so each brick takes the same two draws from rand here
        // whichever branch runs.
        const int colorDraw = std::rand();
        if (colors.empty()) {
            ENGINE_ASSERT(false, "no colours in play");
        } else {
            brick->setColorIndex(colors[static_cast<size_t>(colorDraw) % colors.size()]);
        }
        const BrickData::CellType type = DataManager::drawCellType(weights, std::rand() % 10000);
        // Origins stay, so the player's bricks are recoloured and retyped too.
        brick->setCancellType(demo ? BrickData::CELL_NONE : type);
    }
    drawOnce(dm, demo);
}

// Bricks are appended to out without clearing it, and the pointers refer to bricks the grid still
// holds, so they must not be used once the grid has let those bricks go.
void SkillManager::doAddBomb(DataManager* dm, BrickGrid& grid, std::vector<BrickData*>& out) {
    std::vector<BrickData*> candidates;
    dm->getVisibleBrick(grid, candidates);
    for (int made = 0; made < kMostNewBombs && !candidates.empty(); ++made) {
        const size_t k = static_cast<size_t>(std::rand()) % candidates.size();
        BrickData* brick = candidates[k];
        out.push_back(brick);
        brick->setCancellType(BrickData::CELL_BOMB);
        // Removing the chosen brick keeps it from being drawn twice and shortens the list: with
        // three visible bricks the loop ends after three bombs.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

// Works on the two grids held by dm, whatever grid the calling skill was given.
void SkillManager::drawOnce(DataManager* dm, bool demo) {
    BrickGrid& actual = dm->getBrickActualData();
    BrickGrid& drawn = dm->getBrickDrawData();
    const size_t rows = std::min(actual.size(), drawn.size());
    for (size_t row = 0; row < rows && !dm->isOutOfScreen(actual, static_cast<int>(row)); ++row) {
        const size_t cols = std::min(actual[row].size(), drawn[row].size());
        for (size_t col = 0; col < cols; ++col) {
            // Contents are copied into the existing draw brick, so the draw grid keeps its own
            // objects; a place that is null in either grid is passed over.
            if (actual[row][col] && drawn[row][col]) drawn[row][col]->copy(*actual[row][col]);
        }
    }
    RulesOutlet* outlet = RulesOutlet::getInstance();
    // The demo flag alone selects the layer. If that layer is absent the draw grid is still up to
    // date, but nothing is redrawn.
    if (demo) {
        if (IRulesShopLayer* layer = outlet->getShopLayer()) layer->drawBrick(0.0f);
    } else if (IRulesPlayingLayer* layer = outlet->getPlayingLayer()) {
        layer->drawBrick(0.0f);
    }
}
