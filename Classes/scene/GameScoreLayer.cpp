#include "scene/GameScoreLayer.h"

#include "data/Constant.h"
#include "manager/DataManager.h"
#include "manager/GameDataManager.h"
#include "manager/ScoreManager.h"
#include "manager/SimpleAudio.h"
#include "scene/EnergyBar.h"
#include "scene/GameScene.h"
#include "scene/GameSkillLayer.h"
#include "scene/MyLabel.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/DefaultFont.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr float kStripHeight = 80.0f;
constexpr uint8_t STRIP_OPACITY = 150;
constexpr uint8_t OVERLAY_OPACITY = 180;
constexpr int kOverlayZ = 21;
// The pause overlay's resume button: its word, beside the arrow of "continue.png".
constexpr float kResumeWordSize = 30.0f;
const engine::Vec2 kResumeWordPosition(156, 52);
const engine::Color4B kResumeWordOutline(26, 26, 38, 255);
constexpr float kScoreTick = 0.1f;
// Points kept free around the swollen score.
constexpr float kSwellGap = 8.0f;
} // namespace

bool GameScoreLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::LayerColor* strip = engine::LayerColor::create(engine::Color4B(0, 0, 0, STRIP_OPACITY), win.width, kStripHeight);
    strip->setIgnoreAnchorPointForPosition(false);
    strip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    strip->setPosition(win.width / 2, win.height - kStripHeight / 2);
    addChild(strip);
    // The bar's picture covers the strip: the grid's top rows slide out from under it instead
    // of showing through it.
    if (engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("topbar.png")) {
        bar->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        bar->setPosition(win.width / 2, kStripHeight);
        bar->setScaleX(win.width / bar->getContentSize().width);
        strip->addChild(bar, -1);
    }

    if (engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("coin.png")) {
        coin->setPosition(50, 40);
        coin->setScale(0.8f);
        strip->addChild(coin);
    }

    coinLabel_ = MyLabel::createWithTTF("0", engine::kDefaultFontFile, 40);
    if (coinLabel_ != nullptr) {
        coinLabel_->setIncreaseSpeed(1);
        coinLabel_->setEnlarge(false);
        coinLabel_->setAnchorPoint(engine::Vec2(0, 0.5f));
        coinLabel_->setPosition(100, 40);
        coinLabel_->setString(std::to_string(ScoreManager::getInstance()->getCoin()));
        coinLabel_->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        strip->addChild(coinLabel_);
    }

    scoreLabel_ = MyLabel::createWithTTF("0", engine::kDefaultFontFile, 50);
    if (scoreLabel_ != nullptr) {
        scoreLabel_->setIncreaseSpeed(Constant::BASE_SCORE_SPEED_DEFAULT);
        scoreLabel_->setEnlarge(true);
        scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        scoreLabel_->setPosition(win.width / 2, kStripHeight / 2);
        scoreLabel_->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        strip->addChild(scoreLabel_);
    }

    pauseButton_ = engine::ui::Button::create("pause.png", "pause.png", "pause.png", engine::ui::TextureResType::PLIST);
    if (pauseButton_ != nullptr) {
        pauseButton_->setPosition(engine::Vec2(500, 40));
        pauseButton_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        pauseButton_->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { pauseBtnTouchEvent(sender, type); });
        strip->addChild(pauseButton_, 1);
    }
    schedule(&GameScoreLayer::updateScore, kScoreTick);
    return true;
}

void GameScoreLayer::updateScore(float dt) {
    DataManager* dm = DataManager::getGameScenInstance();
    ScoreManager* score = ScoreManager::getInstance();
    if (!dm->isCancelling() && !pauseFlag_) score->addComboIntervalTime(dt);
    if (coinLabel_ != nullptr) coinLabel_->setScore(score->getCoin());
    if (scoreLabel_ != nullptr) {
        boundScoreSwell();
        scoreLabel_->setScore(score->getScore());
    }
}

void GameScoreLayer::boundScoreSwell() {
    // The score sits in the middle of the room between the coin count and the pause button, and
    // swells only as far as that room and the strip's height (plus a little) allow: a coin
    // count that gains digits moves the score over instead of being covered by it.
    float left = 0;
    if (coinLabel_ != nullptr) {
        const engine::Size coins = coinLabel_->getContentSize();
        left = coinLabel_->getPositionX() + coins.width * coinLabel_->getScaleX();
    }
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    float right = win.width;
    if (pauseButton_ != nullptr) right = pauseButton_->getPositionX() - pauseButton_->getContentSize().width / 2;
    const float centre = std::max(win.width / 2, (left + right) / 2);
    scoreLabel_->setPositionX(centre);
    const float half = std::min(centre - left, right - centre) - kSwellGap;
    scoreLabel_->setSwellRoom(engine::Size(std::max(0.0f, 2 * half), kStripHeight + 2 * kSwellGap));
}

void GameScoreLayer::pauseBtnTouchEvent(engine::Ref* /*sender*/, engine::ui::Widget::TouchEventType type) {
    // One press sends several event types; reacting to each would flip the flag back and forth.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    setPauseFlag(!pauseFlag_);
}

// Affects only the button on the strip. The pause state stays as it is, and setPauseFlag() still
// works when called directly.
void GameScoreLayer::setPauseButtonTouchEnabled(bool enabled) {
    if (pauseButton_ != nullptr) pauseButton_->setTouchEnabled(enabled);
}

void GameScoreLayer::setPauseFlag(bool p) {
    if (p == pauseFlag_) return;
    pauseFlag_ = p;
    SimpleAudio* audio = SimpleAudio::getInstance();
    audio->playAudioEffect(SimpleAudio::AUDIO_CLICK);
    const char* picture = p ? "resume.png" : "pause.png";
    if (pauseButton_ != nullptr) {
        pauseButton_->loadTextures(picture, picture, picture, engine::ui::TextureResType::PLIST);
    }
    if (p) {
        audio->pauseAudioEffect(SimpleAudio::AUDIO_BACKGROUND);
        if (playingLayer_ != nullptr) playingLayer_->pause();
        setCountingPaused(true);
        addPauseOverlay();
    } else {
        audio->resumeAudioEffect(SimpleAudio::AUDIO_BACKGROUND);
        if (playingLayer_ != nullptr) playingLayer_->resume();
        setCountingPaused(false);
        // The overlay sits on this strip's scene, which is not the Director's running scene
        // while scenes switch.
        if (engine::Node* scene = getScene()) scene->removeChildByTag(PAUSE_OVERLAY_TAG);
    }
}

void GameScoreLayer::holdPause() {
    if (!pauseFlag_) return;
    if (playingLayer_ != nullptr) playingLayer_->pause();
    setCountingPaused(true);
}

void GameScoreLayer::setCountingPaused(bool paused) {
    std::vector<engine::Node*> counting{coinLabel_, scoreLabel_};
    // The coins flying to the counter sit on this layer beside the strip (which holds the
    // pause button, and must keep taking touches).
    const engine::Node* strip = pauseButton_ != nullptr ? pauseButton_->getParent() : nullptr;
    for (engine::Node* child : getChildren()) {
        if (child != strip) counting.push_back(child);
    }
    // The skill bar's timed steps stop too: a colour storm's change and its freeing of the
    // grid, the bombs flying to their bricks, the bursts; and the energy bar, one of its
    // children, counting towards its target.
    if (auto* game = dynamic_cast<GameScene*>(getScene()); game != nullptr && game->getSkillLayer() != nullptr) {
        engine::Node* skills = game->getSkillLayer();
        counting.push_back(skills);
        for (engine::Node* child : skills->getChildren()) counting.push_back(child);
    }
    for (engine::Node* node : counting) {
        if (node == nullptr) continue;
        if (paused) node->pause();
        else node->resume();
    }
}

void GameScoreLayer::addPauseOverlay() {
    engine::Node* scene = getScene();
    if (scene == nullptr) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::LayerColor* overlay =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, OVERLAY_OPACITY), visible.width, visible.height);
    engine::ui::Button* resume =
        engine::ui::Button::create("continue.png", "continuep.png", "", engine::ui::TextureResType::PLIST);
    if (resume != nullptr) {
        resume->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
        resume->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { pauseBtnTouchEvent(sender, type); });
        // The picture leaves room right of its arrow for the word, in the player's language.
        if (engine::Label* word = engine::Label::createWithTTF(GameDataManager::message("BUTTON_CONTINUE", "CONTINUE"),
                                                               engine::kDefaultFontFile, kResumeWordSize)) {
            word->setTextColor(engine::Color4B(255, 255, 255, 255));
            word->enableOutline(kResumeWordOutline, 2);
            word->setPosition(kResumeWordPosition);
            resume->addChild(word, 1);
        }
        overlay->addChild(resume);
    }
    scene->addChild(overlay, kOverlayZ, PAUSE_OVERLAY_TAG);
}
