// The playing layer: game start and the frame loop.
#include "scene/GameLayer.h"

#include "data/Constant.h"
#include "entity/Brick.h"
#include "manager/ScoreManager.h"
#include "manager/SkillManager.h"
#include "manager/UserDataManager.h"
#include "newbieguide/NewbieGuideManager.h"
#include "platform/GameRandom.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <vector>

namespace {
// The life line creeps down by this much every frame (not every second).
constexpr float kLifeLineCreepPerFrame = 0.001f;
constexpr int kCellZ = 10;
// Far above the cells' z, so the line is drawn over the bricks.
constexpr int kLifeLineZ = 200;
// Highest start-level base, in thousands.
constexpr int kMaxStartThousands = 7;
} // namespace

bool GameLayer::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    // Cleared before initGame, because update does nothing while the flag is set.
    gameOver_ = false;
    initGame();
    return true;
}

namespace {
// Visits the descendants but not the node itself, which the caller has already handled through the
// base class.
void setTreePaused(engine::Node* node, bool paused) {
    for (engine::Node* child : node->getChildren()) {
        if (paused) child->pause();
        else child->resume();
        setTreePaused(child, paused);
    }
}
} // namespace

void GameLayer::pause() {
    engine::Layer::pause();
    setTreePaused(this, true);
}

// Resumes every descendant, including one that was paused on its own before the game was.
void GameLayer::resume() {
    engine::Layer::resume();
    setTreePaused(this, false);
}

GameLayer::~GameLayer() {
    RulesOutlet* outlet = RulesOutlet::getInstance();
    // The next game's layer registers itself while this one may still exist, so the entry is
    // cleared only if it still points here. Otherwise the old layer's end would cut off the new
    // game.
    if (outlet->getPlayingLayer() == this) outlet->setPlayingLayer(nullptr);
}

// Pointers fetched from these singletons earlier are stale after this call, which is why initGame
// takes its DataManager only afterwards.
void GameLayer::resetGameSingletons() {
    DataManager::destroyGameSceneDM();
    ScoreManager::destory();
    SkillManager::destory();
    UserDataManager::destory();
}

void GameLayer::sizeBricks() {
    const float windowWidth = engine::Director::getInstance()->getWinSize().width;
    const int cols = Constant::INIT_COL > 0 ? Constant::INIT_COL : 1;
    // The width left after both edges and the gaps between columns is shared equally. With a
    // window of 640, edges of 10, gaps of 5 and 4 columns, that is (640 - 20 - 15) / 4 = 151.25.
    const float width = (windowWidth - 2 * Constant::EDGE_WIDTH - static_cast<float>(cols - 1) * Constant::GAP_WIDTH) /
                        static_cast<float>(cols);
    // The scale is relative to the current brick width, so the height keeps its proportion. Since
    // the results are written back, a later game with the same window and columns gets a scale of
    // 1 and leaves the size alone.
    const float scale = width / Constant::BRICKWIDTH;
    Constant::BRICKHEIGHT = Constant::BRICKHEIGHT * scale;
    Constant::BRICKWIDTH = width;
}

// Picks at random among the player's best thousand and up to two below it. A best of 4300 gives 4,
// 3 or 2, so the base is 4000, 3000 or 2000; a best of 500 leaves only 0, and 9500 is capped to 7,
// 6 or 5.
void GameLayer::chooseStartLevel() {
    const int best = UserDataManager::getInstance()->getUserMaxIntegral();
    const int most = std::min(best / 1000, kMaxStartThousands);
    std::vector<int> candidates{most};
    if (most - 1 >= 0) candidates.push_back(most - 1);
    if (most - 2 >= 0) candidates.push_back(most - 2);
    Constant::BASE_LEVEL = 1000 * candidates[static_cast<size_t>(gameRand()) % candidates.size()];
    DataManager* dm = DataManager::getGameScenInstance();
    dm->setCurrLevel(Constant::BASE_LEVEL + 1);
    StageSettings stage;
    // When no stage is found for the level, both fall speeds keep their earlier values.
    if (RulesOutlet::getInstance()->findStage(Constant::BASE_LEVEL + 1, stage)) {
        Constant::FALL_SPEED = static_cast<float>(stage.fallSpeed);
        Constant::FALL_SPEED_DEFAULT = static_cast<float>(stage.fallSpeed);
    }
}

void GameLayer::initGame() {
    // The deal's clock read comes first: a recording of the game before this one ends there,
    // with that game's grid and score still in place.
    DataManager::seedRandomFromClock(SeedRead::DEAL);
    resetGameSingletons();
    // Registered from the start, so the first steps of the new game reach this layer even
    // while the previous scene is still fading out.
    RulesOutlet::getInstance()->setPlayingLayer(this);

    DataManager* dm = DataManager::getGameScenInstance();
    dm->addLevel();

    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    RulesOutlet::getInstance()->setVisibleHeight(visible.height);
    // Two thirds of the way up the visible height: 640 on a height of 960.
    Constant::LIFE_LINE_PY = (visible.height / 3) * 2;
    // Must come before the row count below, which divides by the brick height set here.
    sizeBricks();
    chooseStartLevel();

    const float windowHeight = director->getWinSize().height;
    // Rows for the space above the life line, plus enough to fill the window, plus 4 more. With a
    // window height of 960 and bricks 100 high, the second part is int(9.6 + 1) = 10, so 14 rows
    // are added to what calRow returns.
    const int rows = dm->calRow(visible.height - Constant::LIFE_LINE_PY) +
                     static_cast<int>(windowHeight / Constant::BRICKHEIGHT + 1) + 4;
    dm->setRowCount(rows);
    dm->setColCount(Constant::INIT_COL);
    dm->initBrickData(false);
    BrickGrid& actual = dm->getBrickActualData();
    BrickGrid& draw = dm->getBrickDrawData();
    // The sprites are made from the draw grid, so it has to match the actual grid before initBrick
    // runs.
    for (int r = 0; r < dm->getRowCount(); ++r) {
        for (int c = 0; c < dm->getColCount(); ++c) draw[r][c]->copy(*actual[r][c]);
    }
    initBrick();

    lifeLineSprite_ = engine::Scale9Sprite::createWithSpriteFrameName("ui_active_red.png");
    // Without the frame the game runs on with no visible line; the loss of the sprite does not
    // affect LIFE_LINE_PY.
    if (lifeLineSprite_ != nullptr) {
        lifeLineSprite_->setContentSize(
            engine::Size(director->getWinSize().width, lifeLineSprite_->getContentSize().height));
        lifeLineSprite_->setPosition(director->getWinSize().width / 2, Constant::LIFE_LINE_PY);
        lifeLineSprite_->setVisible(false);
        addChild(lifeLineSprite_, kLifeLineZ);
    }
    createShootBrick();
    scheduleUpdate();
}

void GameLayer::initBrick() {
    DataManager* dm = DataManager::getGameScenInstance();
    BrickGrid& draw = dm->getBrickDrawData();
    BrickGrid& actual = dm->getBrickActualData();
    brick_.assign(static_cast<size_t>(dm->getRowCount()),
                  std::vector<Brick*>(static_cast<size_t>(dm->getColCount()), nullptr));
    for (int r = 0; r < dm->getRowCount(); ++r) {
        for (int c = 0; c < dm->getColCount(); ++c) {
            Brick* sprite = Brick::createWithData(draw[r][c].get(), false);
            // The slot stays null in brick_, so code that walks the sprites has to check for it.
            if (sprite == nullptr) continue;
            const engine::Vec2 position = calPosition(r, c, false);
            sprite->setPosition(position);
            // Rows above the top of the screen are shown once they slide in (drawBrick).
            if (sprite->getBoundingBox().getMinY() > engine::Director::getInstance()->getVisibleSize().height)
                sprite->setVisible(false);
            sprite->setRowIndex(r);
            sprite->setColIndex(c);
            // Both grids get the position, so neither holds an older one than its sprite.
            draw[r][c]->setPosition(position);
            actual[r][c]->setPosition(position);
            addChild(sprite, kCellZ);
            brick_[static_cast<size_t>(r)][static_cast<size_t>(c)] = sprite;
        }
    }
}

void GameLayer::update(float dt) {
    DataManager* dm = DataManager::getGameScenInstance();
    // Returning here also stops the clock and the life line, so time spent on a chain, a roll-back
    // or a guide is not counted as playing time.
    if (dm->isCancelling() || gameOver_ || Constant::isRollBack) return;
    if (NewbieGuideManager::getInstance()->isGuiding()) return;
    dm->addTotalTime(dt);
    // Tied to frames, not to dt: at 60 frames a second the line drops 0.06 points a second, or 3.6
    // a minute.
    Constant::LIFE_LINE_PY -= kLifeLineCreepPerFrame;
    if (lifeLineSprite_ != nullptr) lifeLineSprite_->setPositionY(Constant::LIFE_LINE_PY);
    drawBrick(0);
}

void GameLayer::onEnter() {
    engine::Layer::onEnter();
    // Repeats the registration from initGame, because onExit withdraws it and the layer may enter
    // the stage again.
    RulesOutlet::getInstance()->setPlayingLayer(this);
    // A game paused before it came on screen (the app went to the background in the frame of
    // the start press) stays paused: entering the stage has just resumed this layer.
    auto* scene = dynamic_cast<GameScene*>(getParent());
    if (scene != nullptr && scene->getScoreLayer() != nullptr && scene->getScoreLayer()->isPauseFlag()) pause();
}

void GameLayer::removeAllSprites() {
    for (auto& row : brick_) {
        for (Brick* sprite : row) {
            if (sprite != nullptr) sprite->removeFromParent();
        }
    }
    // Dropped together with the sprites, so no pointer to a removed sprite stays behind.
    brick_.clear();
}

void GameLayer::onExit() {
    removeAllSprites();
    unscheduleUpdate();
    RulesOutlet* outlet = RulesOutlet::getInstance();
    if (outlet->getPlayingLayer() == this) outlet->setPlayingLayer(nullptr);
    engine::Layer::onExit();
}

// Leaves the arithmetic to the grid model, so sprites and model agree on where a cell is.
engine::Vec2 GameLayer::calPosition(int row, int col, bool fixed) const {
    return DataManager::getGameScenInstance()->calPosition(row, col, fixed, false);
}
