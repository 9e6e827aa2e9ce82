/*
 * Ends a game in one of two ways, chosen once in init. Either a continue offer slides in and
 * counts down, or the bricks still on screen burst row by row and the result panel follows. A
 * continue button leads to continueGame, which hands control back to the playing layer and removes
 * this one; an offer that runs out joins the bursting path. That path is a chain of delayed calls:
 * destroyAllBrick takes a snapshot into lines, destroyBrickOneLine works through it, and
 * toResultPanel closes it. continueOpen is true only while the offer can still be taken.
 */
#include "scene/GameOverLayer.h"

#include "entity/Brick.h"
#include "data/Constant.h"
#include "manager/DataManager.h"
#include "manager/ParticleManager.h"
#include "manager/SceneManager.h"
#include "manager/ScoreManager.h"
#include "manager/SimpleAudio.h"
#include "manager/UserDataManager.h"
#include "platform/NativeUtils.h"
#include "platform/UmengUtil.h"
#include "scene/GameLayer.h"
#include "scene/GameOverNews.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"
#include "tavosns/ConfigureReader.h"
#include "platform/GameRandom.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kLayoutFile = "GameOverLayer.csb";
// Gift box hit area, in points either side of its position.
constexpr float kGiftHalfWidth = 50.0f;
constexpr float kGiftHalfHeight = 40.0f;
// z-order of the bursts on the scene.
constexpr int kBurstZ = 20;

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

UserDataManager* player() { return UserDataManager::getInstance(); }

} // namespace

// The format must consume exactly one int. A 32-bit value takes at most 11 characters with its
// sign, so "%d" and "+%d" fit the 32-byte buffer, and snprintf would cut a longer result short and
// still terminate it.
std::string GameOverLayer::formatNumber(const char* format, int value) {
    char text[32] = {};
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The cast gives null when another kind of node carries the same tag, so callers need only the one
// null check.
GameOverLayer* GameOverLayer::findOn(engine::Node* scene) {
    return scene == nullptr ? nullptr : dynamic_cast<GameOverLayer*>(scene->getChildByTag(TAG));
}

// Repeats the removal in onExit for a layer destroyed without ever having been on stage. The
// observers capture a bare this and must not outlive it.
GameOverLayer::~GameOverLayer() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

// Null until init has loaded the layout, and for good if loading failed, so every caller checks
// the result before using it.
engine::Node* GameOverLayer::find(const char* name) const {
    if (uiRoot == nullptr) return nullptr;
    return engine::ui::findWidget<engine::Node>(uiRoot, name);
}

engine::ui::Button* GameOverLayer::findButton(const char* name) const {
    if (uiRoot == nullptr) return nullptr;
    return engine::ui::findWidget<engine::ui::Button>(uiRoot, name);
}

engine::ui::Text* GameOverLayer::findText(const char* name) const {
    if (uiRoot == nullptr) return nullptr;
    return engine::ui::findWidget<engine::ui::Text>(uiRoot, name);
}

bool GameOverLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::NotificationCenter* notices = engine::NotificationCenter::getInstance();
    notices->addObserver(this, ConfigureReader::NOTIFY_ADD_DOUBLE_COIN,
                         [this](engine::Ref* sender) { addDoubleCoin(sender); });
    notices->addObserver(this, ConfigureReader::NOTIFY_ADD_LIMITED_COIN,
                         [this](engine::Ref* sender) { rewardCoin(sender); });

    adsFailedShowing = false;
    const engine::Size size = visibleSize();
    engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B{0, 0, 0, 180}, size.width, size.height);
    shade->setPosition(0, 0);
    addChild(shade);
    uiRoot = engine::ui::LayoutLoader::createNode(kLayoutFile);
    if (uiRoot != nullptr) {
        addChild(uiRoot, 1);
        continuePanel = find("continuePanel");
        resultPanel = find("resultPanel");
        barPanel = find("bar_panel");
    } else {
        engine::log("GameOverLayer: the layout %s could not be loaded", kLayoutFile);
    }

    // Seeding has to come before the draw below, which then depends on this seed. The remainder by
    // 10 is compared with 4 in shouldOfferContinue: 0 to 4 may get an offer, 5 to 9 never do, so
    // about half the games qualify on this test.
    DataManager::seedRandomFromClock(SeedRead::GAME_OVER);
    const int r = gameRand() % 10;
    continueOffered = shouldOfferContinue(r);
    if (continueOffered) {
        toContinuePanel();
    } else {
        // Hiding the layer also hides its dark shade, so the bricks can be seen bursting. The
        // scheduled call still has to run while the layer is invisible.
        setVisible(false);
        scheduleOnce([this](float dt) { destroyAllBrick(dt); }, 0.5f, "destroyAllBrick");
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Observers are added in init, not on entering the stage, so once this has run the layer hears no
// further reward notifications.
void GameOverLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    engine::Layer::onExit();
}

// All conditions must hold. A score of 1000 passes and 999 does not; a continue state other than 0
// means this game was already continued, by advert (1) or coins (2). The last line asks that the
// player has at least one way to pay.
bool GameOverLayer::shouldOfferContinue(int r) const {
    if (ScoreManager::getInstance()->getScore() < CONTINUE_MIN_SCORE) return false;
    if (r > 4) return false;
    if (DataManager::getGameScenInstance()->getContinueState() != 0) return false;
    return GameOverNews::readAdvertsCanShow() || player()->getUserCoin() > CONTINUE_COINS;
}

bool GameOverLayer::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    engine::Node* box = find("Image_reward_coin");
    engine::Node* gift = box != nullptr ? box->getChildByTag(GIFT_BOX_TAG) : nullptr;
    if (gift != nullptr) {
        // The gift is a child of the box, so the touch is converted to the box's coordinates
        // before comparing. With the gift at (200, 60), x from 150 to 250 and y from 20 to 100
        // count as a hit.
        const engine::Vec2 p = box->convertTouchToNodeSpace(touch);
        if (std::fabs(p.x - gift->getPositionX()) <= kGiftHalfWidth &&
            std::fabs(p.y - gift->getPositionY()) <= kGiftHalfHeight) {
            SceneManager::getInstance()->toBuySkillScene();
        }
    }
    // Everything under the end of the game is out of reach.
    return true;
}

// ---- the continue offer ----

void GameOverLayer::toContinuePanel() {
    if (resultPanel != nullptr) resultPanel->setVisible(false);
    if (continuePanel == nullptr) return;
    // Set before the slide starts, so the offer can already be taken while the panel is moving.
    continueOpen = true;
    const engine::Size size = visibleSize();
    continuePanel->setVisible(true);
    continuePanel->setPosition(size.width / 2, 0);
    // The countdown is scheduled only when the 0.5 s slide has finished, so the first second is
    // taken off about 1.5 s after the panel appears.
    continuePanel->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(0.5f, engine::Vec2(size.width / 2, size.height / 2))),
        engine::CallFunc::create([this] {
            schedule([this](float dt) { updateCountdown(dt); }, 1.0f, "updateCountdown");
        })));

    engine::ui::Button* videoBtn = findButton("videoBtn");
    engine::ui::Button* coinBtn = findButton("coinBtn");
    if (engine::ui::Text* need = findText("ctneedCoin")) need->setString(formatNumber("%d", CONTINUE_COINS));
    if (videoBtn != nullptr) videoBtn->addClickEventListener([this](engine::Ref*) { onVideoContinue(); });
    if (coinBtn != nullptr) coinBtn->addClickEventListener([this](engine::Ref*) { onCoinContinue(); });

    const float middle = continuePanel->getContentSize().width / 2;
    // A button the player cannot use is hidden and the other moves to the middle.
    // shouldOfferContinue required an advert or enough coins, so an offer made through init
    // normally keeps at least one button.
    if (player()->getUserCoin() < CONTINUE_COINS) {
        if (coinBtn != nullptr) coinBtn->setVisible(false);
        if (videoBtn != nullptr) videoBtn->setPositionX(middle);
    }
    if (!GameOverNews::readAdvertsCanShow()) {
        if (videoBtn != nullptr) videoBtn->setVisible(false);
        if (coinBtn != nullptr) coinBtn->setPositionX(middle);
    }
}

void GameOverLayer::onVideoContinue() {
    // A recorded game played back takes the award at its frame, not from a touch.
    if (GameOverNews::awardsFromRecording()) return;
    takeAdvertContinue();
}

bool GameOverLayer::takeAdvertContinue() {
    // continueGame clears the flag, so a second call in the same frame, while the removed layer is
    // still alive, awards nothing.
    if (!continueOpen) return false;
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_CLICK);
    // The advert is due when this continued game ends.
    DataManager::getGameScenInstance()->setContinueState(1);
    UmengUtil::ClickContinueBtnByAdsEvent();
    GameOverNews::tellAdvertContinueAwarded();
    // Called after the state and the notices are set, because it takes this layer off the scene.
    continueGame();
    return true;
}

void GameOverLayer::onCoinContinue() {
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_CLICK);
    UmengUtil::ClickContinueBtnByCoinEvent();
    // The coins and their ledger entry in one step; without the coins (spent since the offer
    // was shown) there is no continue.
    if (!player()->payForContinue(CONTINUE_COINS)) return;
    // Any state other than 0 blocks a second offer; 2 keeps a paid continue apart from the advert
    // one, which owes an advert at the end.
    DataManager::getGameScenInstance()->setContinueState(2);
    continueGame();
}

// The remaining seconds are kept in the widget's text, not in a field, so the layout sets the
// starting number. With "2" showing, two ticks give "1" and "0" and the third closes the offer. A
// missing widget or text without a number reads as 0 and closes it on the first tick.
void GameOverLayer::updateCountdown(float /*dt*/) {
    engine::ui::Text* countdown = findText("countdown");
    const int left = countdown != nullptr ? std::atoi(countdown->getString().c_str()) : 0;
    if (left > 0) {
        countdown->setString(formatNumber("%d", left - 1));
        return;
    }
    unschedule("updateCountdown");
    continueOpen = false;
    if (continuePanel != nullptr) continuePanel->setVisible(false);
    if (resultPanel != nullptr) resultPanel->setVisible(false);
    setVisible(false);
    scheduleOnce([this](float dt) { destroyAllBrick(dt); }, 1.0f, "destroyAllBrick");
}

void GameOverLayer::continueGame() {
    unschedule("updateCountdown");
    continueOpen = false;
    // Must be set before the grid is drawn again: bricks are still at the dead line, and
    // GameLayer::drawBrick would declare the loss anew without it. drawBrick clears it once the
    // grid hangs above the life line.
    Constant::isRollBack = true;
    if (GameScene* game = GameScene::getCurrent()) {
        if (GameScoreLayer* strip = game->getScoreLayer()) strip->setPauseButtonTouchEnabled(true);
        if (GameLayer* playing = game->getGameLayer()) {
            playing->resume();
            // Needed for the roll-back to have any effect, since each of its steps calls
            // drawBrick, which returns at once while the game is over.
            playing->setGameOver(false);
            playing->startRollBack();
        }
    }
    // Last, because the scene holds this layer: it lives on to the end of the frame.
    if (engine::Node* parent = getParent()) {
        // Removal goes by tag, so this first makes sure the tag leads to this layer and not to
        // another node.
        if (parent->getChildByTag(TAG) == this) parent->removeChildByTag(TAG);
    }
}

// ---- the end sequence ----

void GameOverLayer::destroyAllBrick(float /*dt*/) {
    DataManager* dm = DataManager::getGameScenInstance();
    std::vector<BrickData*> visible;
    dm->getVisibleBrick(dm->getBrickDrawData(), visible);
    lines.clear();
    int lineRow = -1;
    for (BrickData* cell : visible) {
        // A new line starts whenever the row changes, so the cells of a row must arrive together.
        // Rows 0, 0, 2 give two lines, the first with two bricks; a row without bricks makes no
        // empty line.
        if (lines.empty() || cell->getRow() != lineRow) {
            lines.emplace_back();
            lineRow = cell->getRow();
        }
        // Values are copied out of the cell, so the delayed bursts do not depend on the model's
        // pointers staying valid.
        BurstBrick brick;
        brick.row = cell->getRow();
        brick.col = cell->getCol();
        brick.colorIndex = cell->getColorIndex();
        brick.centre = cell->getPosition() +
                       engine::Vec2(Constant::BRICKWIDTH / 2, Constant::BRICKHEIGHT / 2);
        lines.back().push_back(brick);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f),
                                       engine::CallFunc::create([this] { destroyBrickOneLine(0); })));
}

// Each call handles line k and queues the next one. With three lines, k = 0 and 1 queue a
// successor and k = 2 goes on to the result panel. With no lines at all, k = 0 already counts as
// last, so the panel still comes.
void GameOverLayer::destroyBrickOneLine(int k) {
    if (k >= 0 && static_cast<size_t>(k) < lines.size()) {
        GameScene* game = GameScene::getCurrent();
        GameLayer* playing = game != nullptr ? game->getGameLayer() : nullptr;
        for (const BurstBrick& brick : lines[static_cast<size_t>(k)]) {
            if (playing == nullptr) break;
            BrickSpriteGrid& sprites = playing->getBrick();
            // The snapshot may not match the sprite grid, so indexes are checked first. A negative
            // row turns into a huge size_t and is skipped too.
            if (static_cast<size_t>(brick.row) >= sprites.size()) continue;
            const auto& row = sprites[static_cast<size_t>(brick.row)];
            if (static_cast<size_t>(brick.col) >= row.size() || row[static_cast<size_t>(brick.col)] == nullptr) continue;
            // The sprite stays hidden because drawBrick does nothing while the game is over.
            row[static_cast<size_t>(brick.col)]->setVisible(false);
            showEffect(brick);
        }
    }
    const bool last = k + 1 >= static_cast<int>(lines.size());
    if (last) {
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                           engine::CallFunc::create([this] { toResultPanel(); })));
    } else {
        runAction(engine::Sequence::create(engine::DelayTime::create(0.01f),
                                           engine::CallFunc::create([this, k] { destroyBrickOneLine(k + 1); })));
    }
}

// The burst is added to the scene and not to this layer, which is invisible during the end
// sequence and would hide its children as well.
void GameOverLayer::showEffect(const BurstBrick& brick) {
    engine::Node* scene = getScene();
    if (scene == nullptr) scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    const char* file = ParticleManager::getParticleFileByColor(brick.colorIndex);
    if (auto* burst = ParticleManager::getInstance()->createParticle(file, brick.centre.x, brick.centre.y)) {
        scene->addChild(burst, kBurstZ);
    }
}
