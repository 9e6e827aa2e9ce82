#include "scene/EnergyBar.h"

#include "data/Constant.h"
#include "data/SkillBaseData.h"
#include "manager/GameDataManager.h"
#include "manager/SimpleAudio.h"
#include "manager/UserDataManager.h"
#include "newbieguide/NewbieGuideManager.h"
#include "scene/GameLayer.h"
#include "scene/GameOverLayer.h"
#include "scene/GameScene.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/CreateNode.h"
#include "engine/scene/Sprite.h"

namespace {

// Energy one use of the chosen skill costs: the skill table's "energy" of Constant::sType.
int chosenSkillCost() {
    const SkillBaseData* skills = GameDataManager::getInstance()->getSkillBaseData();
    // The range is checked before the cast to uint8_t, since an id of 256 would otherwise wrap to
    // 0 and read another skill's row.
    if (skills == nullptr || Constant::sType < 0 || Constant::sType > 255) return 0;
    const _SkillProperty* skill = skills->getSkillPropertyById(static_cast<uint8_t>(Constant::sType));
    return skill != nullptr ? skill->energy : 0;
}

// A game is being played on the playing scene: not lost, and no end-of-game screen on it.
bool isGameInPlay() {
    GameScene* game = GameScene::getCurrent();
    if (game == nullptr || game->getGameLayer() == nullptr || game->getGameLayer()->isGameOver()) return false;
    return game->getChildByTag(GameOverLayer::TAG) == nullptr;
}

constexpr int kDrainPerFrame = 10;
constexpr float kBlinksPerSecond = 10.0f;

} // namespace

EnergyBar* EnergyBar::createWithSpriteFrameName(const std::string& frameName,
                                                SkillManager::SkillType type) {
    EnergyBar* bar = engine::createNodeWith<EnergyBar>(
        [&](EnergyBar& made) { return made.initWithFrameName(frameName, type); });
    if (bar == nullptr) engine::log("EnergyBar: the nine-slice sprite could not be allocated (%s)", frameName.c_str());
    return bar;
}

bool EnergyBar::initWithFrameName(const std::string& frameName, SkillManager::SkillType type) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        engine::reportInvalidSpriteFrameName(frameName, __func__, __LINE__);
        return false;
    }
    if (!initWithSpriteFrame(frame, engine::Rect::ZERO)) return false;
    maxIntegral_ = 1000000;
    shownIntegral_ = 0;
    aimIntegral_ = 0;
    full_ = false;
    costEnergy_ = chosenSkillCost();
    scheduleUpdate();
    skillType_ = type;
    useCount_ = 0;
    return true;
}

// Caps the target at the top only. With a negative target neither branch of update applies, so the
// shown energy stands still.
void EnergyBar::setAimIntegral(int value) { aimIntegral_ = value < maxIntegral_ ? value : maxIntegral_; }

void EnergyBar::fullEnergy() {
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_USE_SKILL);
    runAction(engine::RepeatForever::create(engine::Blink::create(1.0f, static_cast<int>(kBlinksPerSecond))));
}

void EnergyBar::setCurFrame(engine::SpriteFrame* frame) {
    if (frame == nullptr) return;
    setSpriteFrame(frame);
    // A new picture gets the default insets, not the ones of the previous picture.
    setCapInsets(engine::Rect::ZERO);
}

void EnergyBar::update(float /*dt*/) {
    if (shownIntegral_ <= aimIntegral_ && aimIntegral_ <= maxIntegral_) {
        shownIntegral_ += 1;
        if (!full_ && shownIntegral_ > costEnergy_) {
            // The skill guide belongs to a game in play: a bar that fills after the loss (the
            // last chain's energy) leaves the guide pending for the next game.
            if (UserDataManager::getInstance()->isGuideUseSkill() && isGameInPlay()) {
                NewbieGuideManager::getInstance()->openGuide(NewbieGuideManager::GUIDE_USE_SKILL, GameScene::getCurrent());
            }
            full_ = true;
            fullEnergy();
        } else if (shownIntegral_ > aimIntegral_) {
            shownIntegral_ = aimIntegral_;
        }
        // A skill without a cost (a broken table row) pays for no use rather than dividing by 0.
        useCount_ = costEnergy_ > 0 ? shownIntegral_ / costEnergy_ : 0;
    } else if (aimIntegral_ < shownIntegral_ && aimIntegral_ >= 0) {
        shownIntegral_ -= kDrainPerFrame;
        if (shownIntegral_ < 0) shownIntegral_ = 0;
    }
    percent_ = maxIntegral_ > 0 ? static_cast<float>(shownIntegral_) / static_cast<float>(maxIntegral_) * 100.0f : 0.0f;
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    setContentSize(engine::Size(percent_ * visibleWidth / 100.0f, Constant::ENERGY_BAY_HEIGHT));
}

void EnergyBar::onEnter() {
    engine::Scale9Sprite::onEnter();
    RulesOutlet::getInstance()->setEnergyBar(this);
}

void EnergyBar::onExit() {
    RulesOutlet* outlet = RulesOutlet::getInstance();
    // Cleared only if this bar is still the registered one, so a newer bar that entered before
    // this one left stays registered.
    if (outlet->getEnergyBar() == this) outlet->setEnergyBar(nullptr);
    engine::Scale9Sprite::onExit();
}
