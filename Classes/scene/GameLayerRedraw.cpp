// The playing layer: the redraw of every cell, the loss at the dead line, and the roll-back
// after a continue.
#include "scene/GameLayer.h"

#include "data/Constant.h"
#include "entity/Brick.h"
#include "manager/ScoreManager.h"
#include "platform/UmengUtil.h"
#include "scene/GameOverLayer.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"

#include "engine/core/Director.h"

#include <algorithm>

void GameLayer::drawBrick(float /*dt*/) {
    if (gameOver_) return;
    DataManager* dm = DataManager::getGameScenInstance();
    BrickGrid& draw = dm->getBrickDrawData();
    BrickGrid& actual = dm->getBrickActualData();
    // The sprite grid and the model have the same shape; the bounds only guard a layer whose
    // game has been replaced under it.
    const int rows = std::min(dm->getRowCount(), static_cast<int>(brick_.size()));
    const int cols = rows > 0 ? std::min(dm->getColCount(), static_cast<int>(brick_[0].size())) : 0;
    bool lowestFound = false;
    engine::Vec2 lowest = calPosition(0, 0, false);
    const float screenTop = engine::Director::getInstance()->getVisibleSize().height;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            BrickData* cell = draw[r][c].get();
            Brick* sprite = brick_[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (sprite == nullptr) continue;
            if (isEmptyCell(cell)) {
                sprite->setData(nullptr);
                continue;
            }
            const engine::Vec2 position = calPosition(r, c, false);
            cell->setPosition(position);
            actual[r][c]->setPosition(position);
            sprite->setData(cell);
            // Rows waiting above the top of the screen are not drawn until they slide in.
            if (sprite->getBoundingBox().getMinY() > screenTop) sprite->setVisible(false);
            if (!lowestFound) {
                lowestFound = true;
                lowest = position;
            }
            if (position.y <= Constant::DEAL_LINE_PY && !gameOver_ && !Constant::isRollBack) {
                gameOver_ = true;
                GameScene* scene = dynamic_cast<GameScene*>(getParent());
                if (scene != nullptr && scene->getScoreLayer() != nullptr) {
                    scene->getScoreLayer()->setPauseButtonTouchEnabled(false);
                }
                UmengUtil::GameOverEvent(ScoreManager::getInstance()->getScore());
                popGameOverLayer();
            }
        }
        if (dm->isOutOfScreen(draw, r)) {
            // The rows above keep the places they had when they were last drawn: hide them.
            for (int above = r + 1; above < rows; ++above)
                for (int c = 0; c < cols; ++c)
                    if (Brick* sprite = brick_[static_cast<size_t>(above)][static_cast<size_t>(c)]) sprite->setVisible(false);
            break;
        }
    }
    if (lowest.y <= Constant::LIFE_LINE_PY) {
        Constant::FALL_SPEED = Constant::FALL_SPEED_DEFAULT;
        return;
    }
    // The grid hangs above the life line: a roll-back is over, and the grid drops fast until
    // its lowest brick is back at the line.
    if (Constant::isRollBack) {
        Constant::isRollBack = false;
        unschedule(&GameLayer::rollbackBrick);
    }
    Constant::FALL_SPEED = HANG_FALL_SPEED;
}

void GameLayer::rollbackBrick(float dt) {
    DataManager::getGameScenInstance()->addTotalTime(-10.0f * dt);
    drawBrick(0);
}

void GameLayer::startRollBack() { schedule(&GameLayer::rollbackBrick, ROLLBACK_INTERVAL); }

bool GameLayer::isRollingBack() const { return isScheduled(&GameLayer::rollbackBrick); }

void GameLayer::popGameOverLayer() {
    GameOverLayer* layer = GameOverLayer::create();
    if (layer == nullptr) return;
    // The scene this layer belongs to, not the Director's running scene, which is the fade
    // while scenes switch.
    engine::Node* scene = getScene();
    if (scene == nullptr) scene = getParent();
    if (scene == nullptr) return;
    scene->addChild(layer, GAME_OVER_Z, GAME_OVER_TAG);
}
