/*
 * Plays the game through touches alone: it reads the grid, the shoot brick and the energy bar,
 * then touches through the session that calls it. One call of act sends at most one touch phase,
 * so a tap or swipe spans two calls: the first begins the touch and stores its end point, the next
 * sends that end. The column choosers only read the grid, and in both a higher row number is
 * higher on the screen, so a shot lands in row landing and rests under row landing + 1.
 */
#include "autoplay/GameBot.h"

#include "autoplay/GameSession.h"
#include "data/Constant.h"
#include "entity/Brick.h"
#include "manager/DataManager.h"
#include "newbieguide/NewbieGuideManager.h"
#include "scene/EnergyBar.h"
#include "scene/GameLayer.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"
#include "scene/GameSkillLayer.h"

namespace {

// Where the finger goes: the middle of the column, low on the screen (below the grid).
constexpr float kTouchY = 200.0f;
// The end point's rise is all that tells the bot's swipe from its tap; both begin at the same
// point.
constexpr float kSwipeRise = 40.0f;

float columnX(int col) {
    return Constant::EDGE_WIDTH + static_cast<float>(col) * (Constant::BRICKWIDTH + Constant::GAP_WIDTH) +
           Constant::BRICKWIDTH / 2;
}

int bricksInRow(const BrickGrid& grid, int row, int cols) {
    int count = 0;
    for (int c = 0; c < cols; ++c) count += isEmptyCell(grid[row][c].get()) ? 0 : 1;
    return count;
}

// The empty test comes first, so an empty cell's brick is not read. White cells never match,
// whatever their colour index.
bool matches(const BrickData* upper, int color) {
    return !isEmptyCell(upper) && upper->getCancellType() != BrickData::CELL_WHITE &&
           upper->getBackupColorIndex() == color;
}

} // namespace

// Returns the matching column of highest worth, or with no match the one with most room and worth
// 0. The result is -1 when no column has a landing cell with a row above it.
int GameBot::chooseColumn(DataManager& grid, int shootColor, float* worth) const {
    BrickGrid& actual = grid.getBrickActualData();
    const int rows = grid.getRowCount();
    const int cols = grid.getColCount();
    int best = -1;
    float bestWorth = -1.0f;
    int roomiest = -1;
    int roomiestRow = -1;
    for (int c = 0; c < cols; ++c) {
        const int landing = static_cast<int>(grid.findEmptyPlace(c).x);
        // Leaving out a landing in the top row keeps the landing + 1 lookups below inside the
        // grid.
        if (landing < 0 || landing + 1 >= rows) continue;
        if (landing > roomiestRow) {
            roomiestRow = landing;
            roomiest = c;
        }
        const BrickData* upper = actual[landing + 1][c].get();
        if (!matches(upper, shootColor)) continue;
        const int sweptRow = landing + 1;
        float value = 0;
        // Special bricks have fixed values; coins and plain bricks count the filled cells of their
        // row. A coin brick in a row of 4 scores 4 + 3 = 7, level with a bomb.
        switch (upper->getCancellType()) {
        case BrickData::CELL_VERTICAL: value = 6; break;
        case BrickData::CELL_BOMB: value = 7; break;
        case BrickData::CELL_RANDOM: value = 5; break;
        case BrickData::CELL_COIN: value = static_cast<float>(bricksInRow(actual, sweptRow, cols)) + 3; break;
        default: value = static_cast<float>(bricksInRow(actual, sweptRow, cols)); break;
        }
        // One step ahead: a brick just under the swept row floats up under the row above it.
        if (sweptRow + 1 < rows) {
            // Row sweptRow - 1 is the landing row, so the index is not negative. A player's brick
            // there whose colour matches the one two rows up adds twice that upper row's count: 5
            // filled cells add 10. Column c is left out because the shot itself lands there.
            for (int other = 0; other < cols; ++other) {
                const BrickData* below = actual[sweptRow - 1][other].get();
                const BrickData* above = actual[sweptRow + 1][other].get();
                if (other == c || isEmptyCell(below)) continue;
                if (below->getComeFrom() == BrickData::FROM_PLAYER && matches(above, below->getColorIndex())) {
                    value += 2.0f * static_cast<float>(bricksInRow(actual, sweptRow + 1, cols));
                }
            }
        }
        // The lower the brick, the sooner it must go.
        value += 0.05f * static_cast<float>(rows - landing);
        // With 12 rows, landing in row 3 adds 0.45 and in row 8 adds 0.2, so the lower of two
        // equal matches wins. The strict comparison leaves exact ties with the leftmost column.
        if (value > bestWorth) {
            bestWorth = value;
            best = c;
        }
    }
    if (best >= 0) {
        if (worth != nullptr) *worth = bestWorth;
        return best;
    }
    if (worth != nullptr) *worth = 0;
    return roomiest;
}

int GameBot::chooseLosingColumn(DataManager& grid, int shootColor) const {
    BrickGrid& actual = grid.getBrickActualData();
    const int rows = grid.getRowCount();
    int losing = -1;
    // One more than the highest row index, so the first column that passes the test is taken.
    int lowestLanding = rows;
    for (int c = 0; c < grid.getColCount(); ++c) {
        const int landing = static_cast<int>(grid.findEmptyPlace(c).x);
        if (landing < 0 || landing + 1 >= rows || matches(actual[landing + 1][c].get(), shootColor)) continue;
        if (landing < lowestLanding) {
            lowestLanding = landing;
            losing = c;
        }
    }
    return losing;
}

void GameBot::act(GameSession& session) {
    // A begun touch is ended before any state is checked, so it does not stay down if the game
    // paused or was lost meanwhile.
    if (touching_) {
        session.touch(ReplayTouch::ENDED, touchEnd_);
        touching_ = false;
        return;
    }
    GameScene* scene = GameScene::getCurrent();
    if (scene == nullptr || scene->getGameLayer() == nullptr || !scene->isRunning()) return;
    GameLayer* layer = scene->getGameLayer();
    DataManager* grid = DataManager::getGameScenInstance();
    if (layer->isGameOver() || grid->isCancelling() || Constant::isRollBack || !scene->isTapReady()) return;
    if (scene->getScoreLayer() != nullptr && scene->getScoreLayer()->isPauseFlag()) return;
    if (layer->getShootBrick() == nullptr) return;

    NewbieGuideManager* guide = NewbieGuideManager::getInstance();
    // While a guide runs the column choice is bypassed, and these touches count neither as shots
    // nor as skills.
    if (guide->isGuiding()) {
        // The guides ask for column 1: a tap for the shooting guide, a swipe for the skill's.
        const bool skillGuide = guide->getCurrentGuide() == NewbieGuideManager::GUIDE_USE_SKILL;
        session.touch(ReplayTouch::BEGAN, engine::Vec2(columnX(1), kTouchY));
        touchEnd_ = engine::Vec2(columnX(1), kTouchY + (skillGuide ? kSwipeRise : 0.0f));
        touching_ = true;
        return;
    }

    EnergyBar* bar = scene->getSkillLayer() != nullptr ? scene->getSkillLayer()->getEnergyBar() : nullptr;
    const int shootColor = layer->getShootBrick()->getColorIndex();
    float worth = 0;
    const int col = chooseColumn(*grid, shootColor, &worth);
    // A full bar goes before shooting, match or not; with no usable column the swipe is made in
    // column 0.
    if (bar != nullptr && bar->getFull()) {
        const int aim = col >= 0 ? col : 0;
        session.touch(ReplayTouch::BEGAN, engine::Vec2(columnX(aim), kTouchY));
        touchEnd_ = engine::Vec2(columnX(aim), kTouchY + kSwipeRise);
        touching_ = true;
        ++skills_;
        return;
    }
    if (col < 0) return;
    // A match is worth more than 0, so only calls without one count. The first 44 return and the
    // 45th shoots; the count survives calls that stop earlier in act and restarts at each shot.
    if (worth <= 0 && ++waited_ < PATIENCE_FRAMES) return;
    waited_ = 0;
    session.touch(ReplayTouch::BEGAN, engine::Vec2(columnX(col), kTouchY));
    touchEnd_ = engine::Vec2(columnX(col), kTouchY);
    touching_ = true;
    ++shots_;
}
