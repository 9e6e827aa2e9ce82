/*
 * Runs a small board on which skills are demonstrated, working on the DataManager that
 * getBuyScenInstance returns. That model holds an actual grid and a drawn grid; demoBricks_ holds
 * one sprite slot per cell. Changes are made in the actual grid, and drawBrick then copies them to
 * the drawn grid and brings the sprites into line. initBrickData must come first, since it sizes
 * the slots. After that, showSkillEffect starts a skill, showCancellation redraws and plays the
 * bursts, moveBrick closes gaps, and resetBrickData fills empty cells.
 */
#include "scene/SkillDemoGrid.h"

#include "data/Constant.h"
#include "entity/Brick.h"
#include "entity/CellAttr.h"
#include "entity/MoveData.h"
#include "manager/DataManager.h"
#include "manager/EffectFiles.h"
#include "manager/ParticleManager.h"
#include "manager/SimpleAudio.h"
#include "scene/GameSkillLayer.h"

#include "engine/action/ActionCallFunc.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionMove.h"
#include "engine/action/ActionSequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystemQuad.h"

#include <algorithm>

namespace {

constexpr int kFallSound = 5;

DataManager* model() { return DataManager::getBuyScenInstance(); }

} // namespace

SkillDemoGrid::SkillDemoGrid(engine::Node* layer) : layer_(layer) {}

// The board's sprites are placed and moved through this method, so a slide's target and the later
// redraw agree on the same LIFT.
engine::Vec2 SkillDemoGrid::demoPosition(int row, int col) const {
    return model()->calPosition(row, col, false, false) + engine::Vec2(0.0f, LIFT);
}

// Returns null outside the slot table, which is also the answer for any cell before initBrickData
// has run.
Brick* SkillDemoGrid::getDemoBrick(int row, int col) const {
    if (row < 0 || row >= static_cast<int>(demoBricks_.size())) return nullptr;
    if (col < 0 || col >= static_cast<int>(demoBricks_[row].size())) return nullptr;
    return demoBricks_[row][col];
}

// The drawn cell must exist and the slot must be free: the cell is used unchecked and the slot is
// overwritten. Callers test isEmptyCell first. Only the actual cell may be null here.
Brick* SkillDemoGrid::makeDemoBrick(int row, int col, const engine::Vec2& position) {
    DataManager* dm = model();
    BrickData* drawn = dm->getBrickDrawData()[row][col].get();
    Brick* brick = Brick::createWithData(drawn, false);
    if (brick == nullptr) return nullptr;
    brick->setPosition(position);
    brick->setRowIndex(row);
    brick->setColIndex(col);
    drawn->setRow(row);
    drawn->setCol(col);
    drawn->setPosition(position);
    if (BrickData* actual = dm->getBrickActualData()[row][col].get()) {
        actual->setRow(row);
        actual->setCol(col);
        actual->setPosition(position);
    }
    layer_->addChild(brick, 0);
    // The slot is a plain pointer to a child of the layer, so code that takes the sprite off the
    // layer must clear the slot too.
    demoBricks_[row][col] = brick;
    return brick;
}

void SkillDemoGrid::initBrickData() {
    DataManager* dm = model();
    dm->setCurrLevel(1);
    dm->addLevel();
    dm->setRowCount(ROWS);
    dm->setColCount(COLS);
    Constant::INIT_COL = COLS;

    // Bricks as wide as four columns of the window allow, keeping their proportion.
    const float windowWidth = engine::Director::getInstance()->getWinSize().width;
    // Four bricks, three gaps and two edges fill the window: with a window of 640, edges of 20 and
    // gaps of 10, the width is (640 - 40 - 30) / 4 = 142.5.
    const float width = (windowWidth - 2.0f * Constant::EDGE_WIDTH - 3.0f * Constant::GAP_WIDTH) / 4.0f;
    // The height is scaled before the width is replaced, because the ratio needs the old width. A
    // second run with unchanged values has a ratio of 1 and alters nothing.
    Constant::BRICKHEIGHT *= width / Constant::BRICKWIDTH;
    Constant::BRICKWIDTH = width;
    Constant::LIFE_LINE_PY = 0.0f;

    dm->initBrickData(true);
    // The slots must be there before the loop below, as makeDemoBrick writes into them by index.
    demoBricks_.assign(ROWS, std::vector<Brick*>(COLS, nullptr));
    BrickGrid& drawn = dm->getBrickDrawData();
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLS; ++c)
            if (!isEmptyCell(drawn[r][c].get())) makeDemoBrick(r, c, demoPosition(r, c));
}

// Only empty cells get a new brick; the others keep theirs. The sprites follow in drawBrick.
void SkillDemoGrid::resetBrickData() {
    DataManager* dm = model();
    const SpecialWeights weights = dm->specialWeights(dm->getCurrLevel());
    BrickGrid& actual = dm->getBrickActualData();
    for (int r = 0; r < dm->getRowCount(); ++r)
        for (int c = 0; c < dm->getColCount(); ++c)
            if (isEmptyCell(actual[r][c].get()))
                dm->createSystemBrick(actual, r, c, weights, -1, BrickData::CELL_NONE, true);
    drawBrick();
}

// Once stopped_ is set this does nothing, so a slide that ends late no longer redraws the board.
void SkillDemoGrid::drawBrick() {
    if (stopped_) return;
    engine::log("isChangeScene=======NOT_TRUE");
    DataManager* dm = model();
    BrickGrid& actual = dm->getBrickActualData();
    BrickGrid& drawn = dm->getBrickDrawData();
    const int rows = std::min<int>(dm->getRowCount(), static_cast<int>(demoBricks_.size()));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < dm->getColCount() && c < static_cast<int>(demoBricks_[r].size()); ++c) {
            if (actual[r][c] == nullptr || drawn[r][c] == nullptr) continue;
            drawn[r][c]->copy(*actual[r][c]);
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < dm->getColCount() && c < static_cast<int>(demoBricks_[r].size()); ++c) {
            BrickData* cell = drawn[r][c].get();
            // A reference to the slot, not a copy: makeDemoBrick stores the new sprite in that
            // slot, so brick is set by the time setData is called on it.
            Brick*& brick = demoBricks_[r][c];
            if (isEmptyCell(cell)) {
                if (brick != nullptr) brick->removeFromParent();
                brick = nullptr;
                continue;
            }
            const engine::Vec2 position = demoPosition(r, c);
            if (brick == nullptr) {
                engine::log("create_brick");
                if (makeDemoBrick(r, c, position) == nullptr) continue;
            }
            engine::log("no_create_brick");
            cell->setPosition(position);
            if (actual[r][c] != nullptr) actual[r][c]->setPosition(position);
            brick->setData(cell);
            // Sprites stay with their slot. One that has slid away is put back at its own cell
            // with that cell's new data, and the cell it slid to shows its own sprite.
            brick->setPosition(position);
        }
    }
}

// Only the x of the point counts, and only for the types that take a column. An unknown type does
// nothing and returns false.
bool SkillDemoGrid::showSkillEffect(GameSkillLayer& skillBar, int type, const engine::Vec2& point) {
    DataManager* dm = model();
    const int col = dm->calCol(point.x);
    switch (type) {
    case 1: skillBar.doHCancellate(dm, col, true); return true;
    case 2: skillBar.doRCancellate(dm, true); return true;
    case 3: {
        // The bomb lands on the lowest brick of the column.
        int row = 0;
        BrickGrid& actual = dm->getBrickActualData();
        for (int r = 0; r < dm->getRowCount(); ++r) {
            // With rows 0 and 1 empty and row 2 filled, row becomes 2. A column with no brick
            // leaves it at 0.
            if (col >= 0 && col < dm->getColCount() && !isEmptyCell(actual[r][col].get())) {
                row = r;
                break;
            }
        }
        skillBar.doBombCancellate(dm, row, col, true);
        return true;
    }
    case 4: skillBar.doRandomColor(dm, true); return true;
    case 5: skillBar.doVCancellate(dm, col, true); return true;
    case 6: skillBar.doAddBomb(dm, true); return true;
    case 7: skillBar.doHDoubleCancellate(dm, col, true); return true;
    case 8: skillBar.doBigBombCancellate(dm, true); return true;
    default: return false;
    }
}

// Redraws even when nothing is recorded for the shot. The record is erased after its bursts, so a
// second call with the same shot does not repeat them.
void SkillDemoGrid::showCancellation(int shot) {
    drawBrick();
    auto& byShot = model()->getCellAttrsByShot();
    auto found = byShot.find(shot);
    if (found == byShot.end()) return;
    for (const CellAttr& cell : found->second) showEffect(cell);
    byShot.erase(found);
}

void SkillDemoGrid::showEffect(const CellAttr& cell) {
    const char* file = nullptr;
    // The bomb's burst wins over the colour's, whatever colour the cell has.
    if (cell.triggeredFrom == BrickData::CELL_BOMB) file = effectfiles::BOMB_PARTICLE;
    else if (cell.colorIndex >= 0 && cell.colorIndex <= 7) file = ParticleManager::getParticleFileByColor(cell.colorIndex);
    // A cell without a colour of the eight has no burst of its own.
    if (file == nullptr) return;
    engine::ParticleSystemQuad* burst = ParticleManager::getInstance()->createParticle(
        file, cell.position.x + Constant::BRICKWIDTH / 2.0f, cell.position.y + Constant::BRICKHEIGHT / 2.0f);
    if (burst == nullptr) return;
    // The scene, not the fade that may be running around it.
    engine::Node* host = layer_->getParent() != nullptr ? layer_->getParent() : layer_;
    host->addChild(burst, 20);
}

// Plans the moves from an unchanged actual grid, then slides the sprites; the data follows only
// when the slide has settled.
void SkillDemoGrid::moveBrick(int) {
    DataManager* dm = model();
    BrickGrid& actual = dm->getBrickActualData();
    const int rows = dm->getRowCount();
    const int cols = dm->getColCount();
    std::vector<MoveData> moves;
    for (int r = rows - 2; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            if (isEmptyCell(actual[r][c].get()) || !isEmptyCell(actual[r + 1][c].get())) continue;
            int k = r + 1;
            while (k + 1 < rows && isEmptyCell(actual[k + 1][c].get())) ++k;
            const int d = k - r;
            // The whole column below the gap shifts by its size. With bricks in rows 0 to 2 and 5
            // and rows 3 and 4 empty, r is 2, k is 4 and d is 2, so the bricks head for rows 2, 3
            // and 4.
            for (int m = r; m >= 0; --m) {
                if (isEmptyCell(actual[m][c].get())) continue;
                MoveData move;
                move.row = m;
                move.col = c;
                move.target = demoPosition(m + d, c);
                moves.push_back(move);
            }
        }
    }
    if (moves.empty()) return;
    dm->setCancelling(true);
    bool settleScheduled = false;
    for (const MoveData& move : moves) {
        Brick* brick = getDemoBrick(move.row, move.col);
        if (brick == nullptr) continue;
        auto* slide = engine::MoveTo::create(0.15f, move.target);
        // Only the first brick with a sprite carries the settling step, so the sound and the
        // rebuilding happen once per call. It comes after 0.15 + 0.2 = 0.35 seconds, when the
        // other slides, also 0.15 long, are over.
        if (settleScheduled) {
            brick->runAction(slide);
            continue;
        }
        settleScheduled = true;
        // The callback holds a plain this, so the grid object must outlive the running sequence.
        brick->runAction(engine::Sequence::create(slide, engine::DelayTime::create(0.2f), engine::CallFunc::create([this] {
                                                      SimpleAudio::getInstance()->playAudioEffect(kFallSound);
                                                      DataManager* settled = model();
                                                      // Must come before drawBrick, which copies whatever
                                                      // the actual grid holds at that moment.
                                                      settled->reconstructData(settled->getBrickActualData(), true);
                                                      drawBrick();
                                                  })));
    }
}
