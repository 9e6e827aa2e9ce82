#include "newbieguide/NewbieGuideManager.h"

#include "manager/GameState.h"

#include "data/Constant.h"
#include "manager/AnimaFrameManager.h"
#include "manager/DataManager.h"
#include "manager/UserDataManager.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

#include <memory>

namespace {

// Two lines of this many dots, this far apart, along the edges of column 1.
constexpr int kDotsPerLine = 28;
constexpr float kDotGap = 30.0f;
constexpr int kBatchCapacity = 29;
// An upward swipe must rise more than this to complete the skill guide.
constexpr float kSkillSwipeRise = 20.0f;

// A guide's overlay. It tells the manager when it leaves the stage, so a guide whose scene
// went away (the player left the game) does not stay open for the next game.
class GuideOverlay : public engine::LayerColor {
public:
    static GuideOverlay* create(const engine::Color4B& color) {
        return engine::createAutoreleased<GuideOverlay>(color);
    }
    using engine::LayerColor::init;
    bool init(const engine::Color4B& color) {
        const engine::Size size = engine::Director::getInstance()->getVisibleSize();
        return engine::LayerColor::initWithColor(color, size.width, size.height);
    }
    void onExit() override {
        // The manager is told when it exists; an overlay going away never makes one.
        if (auto* manager = GameState::get().find<NewbieGuideManager>(GameSlot::NEWBIE_GUIDE)) {
            manager->overlayGone(this);
        }
        engine::LayerColor::onExit();
    }
};

int tagOf(int guide) {
    return guide == NewbieGuideManager::GUIDE_SHOOT_BRICK ? NewbieGuideManager::SHOOT_GUIDE_TAG
                                                          : NewbieGuideManager::SKILL_GUIDE_TAG;
}

DataManager* grid() { return DataManager::getGameScenInstance(); }

// A sprite at the no-sinking position of cell (row, column 1), at the middle of the column,
// playing the animation forever.
void addAnimatedHand(engine::Node* overlay, engine::Sprite* hand, int row, const char* animation) {
    const engine::Vec2 cell = grid()->calPosition(row, 1, false, true);
    hand->setPosition(cell.x + Constant::BRICKWIDTH / 2, cell.y);
    overlay->addChild(hand, NewbieGuideManager::GUIDE_Z);
    engine::Animate* animate = AnimaFrameManager::getInstance()->getAnimate(animation);
    if (animate == nullptr) {
        engine::log("NewbieGuideManager: no animation %s", animation);
        return;
    }
    hand->runAction(engine::RepeatForever::create(animate->clone()));
}

} // namespace

NewbieGuideManager* NewbieGuideManager::getInstance() {
    return GameState::get().getOrMake<NewbieGuideManager>(GameSlot::NEWBIE_GUIDE, [] {
        return std::unique_ptr<NewbieGuideManager>(new NewbieGuideManager());
    });
}

void NewbieGuideManager::destroyInstance() { GameState::get().reset(GameSlot::NEWBIE_GUIDE); }

void NewbieGuideManager::openGuide(int type, engine::Scene* guideScene) {
    scene = guideScene;
    if (type == GUIDE_SHOOT_BRICK) {
        openShootGuide();
    } else if (type == GUIDE_USE_SKILL) {
        openSkillGuide();
    } else {
        engine::assertFailed("newbieguide/NewbieGuideManager", "openGuide", __LINE__);
    }
}

void NewbieGuideManager::setPauseButtonEnabled(bool enabled) {
    auto* game = dynamic_cast<GameScene*>(scene);
    if (game != nullptr && game->getScoreLayer() != nullptr) {
        game->getScoreLayer()->setPauseButtonTouchEnabled(enabled);
    }
}

void NewbieGuideManager::addDottedLines(engine::Node* overlay) {
    engine::SpriteFrame* dot = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("baseline.png");
    if (dot == nullptr) {
        engine::log("NewbieGuideManager: no picture baseline.png for the guide lines");
        return;
    }
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(dot->getTexture(), kBatchCapacity);
    if (batch == nullptr) return;
    batch->setPosition(0, 0);
    overlay->addChild(batch);
    const engine::Vec2 base = grid()->calPosition(1, 1, false, true);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < kDotsPerLine; ++j) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(dot);
            sprite->setAnchorPoint(engine::Vec2(static_cast<float>(1 - i), 0.5f));
            sprite->setPosition(base.x + static_cast<float>(i) * Constant::BRICKWIDTH,
                                base.y + static_cast<float>(j) * kDotGap);
            batch->addChild(sprite);
        }
    }
}

void NewbieGuideManager::openShootGuide() {
    setPauseButtonEnabled(false);
    UserDataManager::getInstance()->setGuideShootedBrick();
    currentGuide = GUIDE_SHOOT_BRICK;
    if (scene == nullptr) return;
    GuideOverlay* overlay = GuideOverlay::create(engine::Color4B{255, 0, 0, 0});
    overlay->setPosition(0, 0);
    addDottedLines(overlay);
    scene->addChild(overlay, GUIDE_Z, SHOOT_GUIDE_TAG);
    addAnimatedHand(overlay, engine::Sprite::create(), 6, "dianji_");
}

void NewbieGuideManager::openSkillGuide() {
    setPauseButtonEnabled(false);
    UserDataManager::getInstance()->setGuideUsedSkill();
    currentGuide = GUIDE_USE_SKILL;
    if (scene == nullptr) return;
    // An empty layer: the skill guide does not tint the screen.
    GuideOverlay* overlay = GuideOverlay::create(engine::Color4B{0, 0, 0, 0});
    overlay->setPosition(0, 0);
    addDottedLines(overlay);
    scene->addChild(overlay, GUIDE_Z, SKILL_GUIDE_TAG);
    engine::Sprite* finger = engine::Sprite::createWithSpriteFrameName("finger.png");
    if (finger == nullptr) finger = engine::Sprite::create();
    addAnimatedHand(overlay, finger, 5, "huadong_");
}

bool NewbieGuideManager::touchEvent(const engine::Vec2& start, const engine::Vec2& end) {
    if (currentGuide == GUIDE_NONE) return false;
    const float x1 = grid()->calPosition(0, 1, false, false).x;
    const float x2 = grid()->calPosition(0, 2, false, false).x;
    const bool inColumn = x1 <= end.x && end.x <= x2;
    const bool completes = currentGuide == GUIDE_SHOOT_BRICK
                               ? inColumn
                               : inColumn && end.y - start.y > kSkillSwipeRise;
    if (!completes) return false;
    closeGuide();
    return true;
}

void NewbieGuideManager::closeGuide() {
    const int tag = tagOf(currentGuide);
    currentGuide = GUIDE_NONE;
    if (scene != nullptr && scene->getChildByTag(tag) != nullptr) scene->removeChildByTag(tag);
    setPauseButtonEnabled(true);
    scene = nullptr;
}

void NewbieGuideManager::overlayGone(engine::Node* overlay) {
    // Only the open guide's own overlay closes it: a new game's guide may already be open
    // while the old scene fades out with its overlay.
    if (currentGuide == GUIDE_NONE || scene == nullptr) return;
    if (scene->getChildByTag(tagOf(currentGuide)) != overlay) return;
    // The scene took the overlay away with it: the guide is over without a touch.
    currentGuide = GUIDE_NONE;
    scene = nullptr;
}
