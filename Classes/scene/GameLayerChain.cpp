// The playing layer: showing one cancellation step (points, pop-ups, sounds, particles, flying
// coins, the shake, the slides) and running the chain on.
#include "scene/GameLayer.h"

#include "data/Constant.h"
#include "entity/Brick.h"
#include "manager/EffectFiles.h"
#include "manager/ParticleManager.h"
#include "manager/ScoreManager.h"
#include "manager/SimpleAudio.h"
#include "platform/UmengUtil.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"
#include "scene/Shake.h"

#include "engine/action/Actions.h"
#include "engine/render/DefaultFont.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"

#include <cstdio>
#include <map>
#include <utility>

namespace {

// Pop-up text colour by brick colour 0..7 (the bursts are ParticleManager's table).
const engine::Color3B POPUP_COLORS[8] = {
    engine::Color3B(53, 226, 242),
    engine::Color3B(255, 0, 128),
    engine::Color3B(247, 231, 22),
    engine::Color3B(141, 20, 249),
    engine::Color3B(255, 158, 61),
    engine::Color3B(255, 0, 0),
    engine::Color3B(186, 186, 186),
    engine::Color3B(41, 104, 240),
};
constexpr float kPopupFontSize = 50.0f;
constexpr int kParticleZ = 20;
constexpr int kPopupZ = 19;
constexpr int kCoinZ = 20;
constexpr int kShakeTag = 0x5AAE;
constexpr int kNextStepTag = 0x57E9;
constexpr float kSlideSeconds = 0.15f;
constexpr float kSettleSeconds = 0.1f;

} // namespace

// Shows the step just resolved, then sets up the next. The actual grid is copied to the draw grid
// and redrawn, and the cells cancelled under this shot number are looked up. If there are some,
// they are shown, the bricks below the gaps start sliding and the model compacts its grid;
// slideBricks has by then scheduled executeCellateCallback, after which the model calls back here.
// A step without cancelled cells ends the chain.
void GameLayer::shootArrive(int shot) {
    DataManager* dm = DataManager::getGameScenInstance();
    BrickGrid& actual = dm->getBrickActualData();
    BrickGrid& draw = dm->getBrickDrawData();
    for (int r = 0; r < dm->getRowCount(); ++r) {
        for (int c = 0; c < dm->getColCount(); ++c) draw[r][c]->copy(*actual[r][c]);
    }
    drawBrick(0);
    // The redraw can itself lose the game, so the test has to follow it. A lost game that isn't
    // being continued drops the rest of the chain here.
    if (gameOver_ && dm->getContinueState() == 0) return;

    auto& byShot = dm->getCellAttrsByShot();
    auto found = byShot.find(shot);
    if (found == byShot.end()) {
        // The chain is over.
        ScoreManager::getInstance()->resetBaseIntegral();
        // Lets update sink the grid again.
        dm->setCancelling(false);
        return;
    }
    // Taken out before showing: the list is this step's, and the next step stores its own.
    const std::vector<CellAttr> cells = std::move(found->second);
    // The whole chain keeps one shot number, so an entry left behind would be found again by the
    // next step and the chain would not end.
    byShot.erase(found);
    for (const CellAttr& cell : cells) showCancelledCell(cell);
    // The slides are worked out from the gaps in the actual grid, so they must come before
    // reconstructData closes those gaps. The draw grid keeps the old layout until the next step
    // copies it.
    slideBricks(actual, shot);
    dm->reconstructData(actual, false);
}

void GameLayer::showCancelledCell(const CellAttr& cell) {
    ScoreManager* score = ScoreManager::getInstance();
    const int points = score->getBaseIntegral();
    score->addScore(points);
    const engine::Vec2 centre =
        cell.position + engine::Vec2(Constant::BRICKWIDTH / 2, Constant::BRICKHEIGHT / 2);

    char text[16];
    std::snprintf(text, sizeof(text), "%d", points);
    engine::Label* popup = engine::Label::createWithTTF(text, engine::kDefaultFontFile, kPopupFontSize);

    const char* particleFile = nullptr;
    SimpleAudio* audio = SimpleAudio::getInstance();
    if (cell.triggeredFrom == BrickData::CELL_BOMB) {
        audio->playAudioEffect(SimpleAudio::AUDIO_BOMB);
        particleFile = effectfiles::BOMB_PARTICLE;
    } else {
        const bool line = cell.triggeredFrom == BrickData::CELL_HORIZONTAL ||
                          cell.triggeredFrom == BrickData::CELL_VERTICAL;
        audio->playAudioEffect(line ? SimpleAudio::AUDIO_CELL_V_OR_H : SimpleAudio::AUDIO_CELL_OTHER);
        // A cell without colour (a skill started on an empty cell) gets a white pop-up and no
        // burst.
        if (cell.colorIndex >= 0 && cell.colorIndex < 8) {
            if (popup != nullptr) popup->setColor(POPUP_COLORS[cell.colorIndex]);
            particleFile = ParticleManager::getParticleFileByColor(cell.colorIndex);
        }
    }
    if (cell.triggeredFrom == BrickData::CELL_COIN) {
        flyCoin(centre);
        UmengUtil::BonusCoinEvent(UmengUtil::BONUS_COIN, 1, nullptr, 1);
    }
    if (particleFile != nullptr) {
        if (engine::ParticleSystemQuad* burst =
                ParticleManager::getInstance()->createParticle(particleFile, centre.x, centre.y)) {
            addChild(burst, kParticleZ);
        }
    }
    if (popup != nullptr) {
        popup->setPosition(centre);
        addChild(popup, kPopupZ);
        popup->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                                  engine::MoveBy::create(0.2f, engine::Vec2(0, 40)),
                                                  engine::RemoveSelf::create()));
    }
    // One shake at a time: a new one takes over from the last (which puts the layer back first).
    stopActionByTag(kShakeTag);
    engine::Action* shake = runAction(engine::Sequence::create(
        Shake::create(0.2f, 10.0f), engine::CallFunc::create([this]() { setPosition(0, 0); })));
    shake->setTag(kShakeTag);
}

void GameLayer::flyCoin(const engine::Vec2& from) {
    engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("coin_01.png");
    if (coin == nullptr) return;
    GameScene* scene = dynamic_cast<GameScene*>(getParent());
    engine::Node* strip = scene != nullptr && scene->getScoreLayer() != nullptr
                              ? static_cast<engine::Node*>(scene->getScoreLayer())
                              : static_cast<engine::Node*>(this);
    coin->setPosition(from);
    strip->addChild(coin, kCoinZ);
    const engine::Vec2 target(GameScoreLayer::COIN_TARGET_X, GameScoreLayer::COIN_TARGET_Y);
    coin->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::Repeat::create(engine::RotateBy::create(0.2f, 360.0f), 3),
                              engine::MoveTo::create(0.5f, target)),
        engine::ScaleTo::create(0.1f, 1.5f),
        engine::CallFunc::create([]() { ScoreManager::getInstance()->addCoin(1); }),
        engine::ScaleTo::create(0.1f, 1.0f), engine::RemoveSelf::create()));
}

void GameLayer::slideBricks(BrickGrid& grid, int shot) {
    DataManager* dm = DataManager::getGameScenInstance();
    const int rows = dm->getRowCount();
    const int cols = dm->getColCount();
    // Each brick below a gap slides up by the rows of every gap above it, which is where
    // compaction puts it; one move per sprite, to its final place.
    std::map<std::pair<int, int>, int> shiftByCell;
    for (int r = rows - 2; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            if (isEmptyCell(grid[r][c].get()) || !isEmptyCell(grid[r + 1][c].get())) continue;
            int top = r + 1;
            while (top + 1 < rows && isEmptyCell(grid[top + 1][c].get())) ++top;
            const int shift = top - r;
            for (int k = r; k >= 0; --k) {
                if (!isEmptyCell(grid[k][c].get())) shiftByCell[{k, c}] += shift;
            }
        }
    }
    if (shiftByCell.empty()) {
        // Nothing slides: the next step comes after the settling pause, without the sound.
        engine::Action* next = runAction(engine::Sequence::create(
            engine::DelayTime::create(kSettleSeconds),
            engine::CallFunc::create([this, shot]() {
                executeCellateCallback(DataManager::getGameScenInstance()->getBrickActualData(), shot);
            })));
        next->setTag(kNextStepTag);
        return;
    }
    dm->setCancelling(true);
    for (const auto& [cell, shift] : shiftByCell) {
        const auto [k, c] = cell;
        if (k >= static_cast<int>(brick_.size())) continue;
        Brick* sprite = brick_[static_cast<size_t>(k)][static_cast<size_t>(c)];
        if (sprite == nullptr) continue;
        const int targetRow = k + shift < rows ? k + shift : rows - 1;
        sprite->runAction(engine::MoveTo::create(kSlideSeconds, calPosition(targetRow, c, false)));
    }
    // The chain goes on from the layer itself, so pausing the game pauses the chain too.
    engine::Action* next = runAction(engine::Sequence::create(
        engine::DelayTime::create(kSlideSeconds + kSettleSeconds), engine::CallFunc::create([this, shot]() {
            SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_FALL);
            executeCellateCallback(DataManager::getGameScenInstance()->getBrickActualData(), shot);
        })));
    next->setTag(kNextStepTag);
}

// Resolves the next step under the same shot number. Both flags are required by the call but not
// used here: the outcome comes back through shootArrive, which decides whether the chain goes on.
void GameLayer::executeCellateCallback(BrickGrid& grid, int shot) {
    bool matched = false;
    bool triggered = false;
    DataManager::getGameScenInstance()->executeCellate(grid, shot, matched, triggered);
}
