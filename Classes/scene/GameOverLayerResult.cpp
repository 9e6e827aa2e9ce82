// The result panel of GameOverLayer: the boxes, the counting labels, the advert buttons and
// their rewards, the gift box and the "No Available Ads" pop-up.

#include "scene/GameOverLayer.h"
#include "scene/GameOverNews.h"
#include "scene/TextFit.h"

#include "data/SkillBaseData.h"
#include "manager/AnimaFrameManager.h"
#include "manager/DataManager.h"
#include "manager/GameDataManager.h"
#include "manager/SceneManager.h"
#include "manager/ScoreManager.h"
#include "manager/SimpleAudio.h"
#include "manager/UserDataManager.h"
#include "platform/NativeUtils.h"
#include "platform/UmengUtil.h"
#include "scene/BarrierLayer.h"
#include "scene/MyLabel.h"
#include "tavosns/ConfigureReader.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/DefaultFont.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kSourceGameOver = 2;
// The award type goes to setShowAdsState() together with the source, and startAdvert() uses it to
// choose a pending flag: 1 and 2 raise one each, while 3, the advert owed for a continued game,
// raises none.
constexpr int kAwardDouble = 1;
constexpr int kAwardCoins = 2;
constexpr int kAwardContinue = 3;
// The limit itself counts: 20 coins gained bring the offer to double them, 19 do not.
constexpr int kMinCoinsToDouble = 20;
// Seconds the host has to report an advert's end before the barrier goes anyway.
constexpr float kBarrierTimeout = 10.0f;
// Where the coin picture of the double box goes once the offer is gone, and the award's
// picture height once it was paid.
const engine::Vec2 kAdsIconAlone(180, 75);
constexpr float kAwardIconPaidY = 75.0f;
// The gift box in "Image_reward_coin".
const engine::Vec2 kGiftBoxPosition(460, 39);
constexpr float kGiftBoxScale = 0.7f;
// Result boxes move by this much when every skill is owned, and stack with this gap.
constexpr float kAllOwnedShift = 30.0f;
constexpr float kStackGap = 10.0f;

// Gap between the word "double" and its x2 picture, and between a count and the button after it.
constexpr float kDoubleIconGap = 6.0f;
constexpr float kCountButtonGap = 6.0f;
// The smallest size a count shrinks to before it would rather wrap.
constexpr float kSmallestCountSize = 24.0f;

// The new-best badge's word: its size, the width the badge's star holds, its outline and the
// pop it follows (the badge's frames grow from a fifth to 1.2 and settle at 1, turning upright
// from half a radian anticlockwise).
constexpr float kNewBestWordSize = 26.0f;
constexpr float kNewBestWordWidth = 72.0f;
constexpr float kSmallestNewBestWordSize = 14.0f;
const engine::Color4B kNewBestWordOutline{90, 0, 10, 255};
constexpr float kNewBestWordFirstScale = 0.2f;
constexpr float kNewBestWordSwell = 1.2f;
constexpr float kNewBestWordFirstTurn = -28.6f;

const engine::Color4B kBlack{0, 0, 0, 255};
const engine::Color4B kCoinText{150, 80, 0, 255};

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

// The speed grows with the root of the amount, so a score of 900 gives 30. The floor of 1 keeps it
// above zero when the amount is 0 and the root is 0 too.
int speedFor(double root) { return std::max(1, static_cast<int>(root)); }

// Content size leaves out the node's scale, so it is multiplied in here. The absolute value keeps
// a mirrored node from giving a negative size: width 60 at scale -0.5 gives 15.
float halfWidth(const engine::Node* node) {
    return node->getContentSize().width * std::fabs(node->getScaleX()) / 2;
}
float height(const engine::Node* node) {
    return node->getContentSize().height * std::fabs(node->getScaleY());
}

// The point is in the coordinates of the node's parent, so whatever is placed there should have
// that same parent. The sum takes the node as anchored at its middle: at x 100, with a half width
// of 15 and a gap of 10, the result is x 125.
engine::Vec2 rightOf(const engine::Node* node, float gap) {
    return engine::Vec2(node->getPositionX() + halfWidth(node) + gap, node->getPositionY());
}
// Gives the place where something should end, not begin, so a label put here needs its anchor on
// its right edge, as the award label has.
engine::Vec2 leftOf(const engine::Node* node, float gap) {
    return engine::Vec2(node->getPositionX() - halfWidth(node) - gap, node->getPositionY());
}

// Points from the left edge of a counting label (anchored at its left) to the left edge of the
// button beside it, less a gap; measured on the screen, so the two need not share a parent.
float roomBefore(const engine::Node* button, const engine::Node* label, float gap) {
    const float buttonLeft = button->convertToWorldSpace(engine::Vec2(0, 0)).x;
    const float labelLeft = label->convertToWorldSpace(engine::Vec2(0, 0)).x;
    return buttonLeft - labelLeft - gap;
}

// The new-best badge's word, in the player's language, over the middle of the badge's frames:
// it pops in and turns upright with the badge (from a fifth of its size past full and back).
void addNewBestWord(engine::Sprite* badge, engine::Animate* animation) {
    const auto& frames = animation->getAnimation()->getFrames();
    if (frames.empty() || frames.front() == nullptr) return;
    const engine::Size frame = frames.front()->getOriginalSize();
    engine::Label* word =
        engine::Label::createWithTTF(GameDataManager::message("NEW_BEST", "NEW!"), engine::kDefaultFontFile, kNewBestWordSize,
                                     engine::Size::ZERO, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (word == nullptr) return;
    word->setTextColor(engine::Color4B{255, 255, 255, 255});
    word->enableOutline(kNewBestWordOutline, 2);
    fitLabelToBox(word, engine::Size(kNewBestWordWidth, word->getContentSize().height), kSmallestNewBestWordSize);
    word->setPosition(engine::Vec2(frame.width / 2, frame.height / 2));
    word->setScale(kNewBestWordFirstScale);
    word->setRotation(kNewBestWordFirstTurn);
    badge->addChild(word, 1);
    const float half = animation->getDuration() / 2;
    word->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::ScaleTo::create(half, kNewBestWordSwell), engine::ScaleTo::create(half, 1.0f)),
        engine::RotateTo::create(2 * half, 0.0f)));
}

MyLabel* makeCountingLabel(const std::string& text, float size, const engine::Color4B& color, int speed) {
    MyLabel* label = MyLabel::createWithTTF(text, engine::kDefaultFontFile, size);
    if (label == nullptr) {
        engine::log("GameOverLayer: no font %s for the counting labels", engine::kDefaultFontFile);
        return nullptr;
    }
    label->setTextColor(color);
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setIncreaseSpeed(speed);
    label->setEnlarge(false);
    return label;
}

ConfigureReader* settings() { return ConfigureReader::getInstance(); }
UserDataManager* player() { return UserDataManager::getInstance(); }

void setVisibleIf(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

} // namespace

int GameOverLayer::coinsStillNeeded(const std::vector<int>& notOwned, int coins) {
    for (int id : notOwned) {
        // A skill without a price in the table is never on offer, so it needs no coins.
        const int price = UserDataManager::skillPrice(id);
        if (price > coins) return price - coins;
    }
    return 0;
}

void GameOverLayer::setNeedCoinText(int amount) {
    if (engine::ui::Text* need = findText("Text_need_coin")) need->setString(formatNumber("%d", amount));
}

// May be called again at no cost: the tag on the child shows that the gift is already there. Both
// toResultPanel() and refreshLayer() rely on this.
void GameOverLayer::addGiftBox() {
    engine::Node* box = find("Image_reward_coin");
    if (box == nullptr || box->getChildByTag(GIFT_BOX_TAG) != nullptr) return;
    engine::Sprite* gift = engine::Sprite::createWithSpriteFrameName("liwuhe.png");
    // Without the picture an empty sprite takes its place, so that the animation below still has a
    // node to run on.
    if (gift == nullptr) gift = engine::Sprite::create();
    gift->setScale(kGiftBoxScale);
    gift->setPosition(kGiftBoxPosition);
    box->addChild(gift, 1, GIFT_BOX_TAG);
    if (engine::Animate* open = AnimaFrameManager::getInstance()->getAnimate("libao_")) {
        // The action runs as a clone, which leaves the one handed out by the manager free for
        // other nodes.
        gift->runAction(engine::RepeatForever::create(open->clone()));
    }
}

// Overshoots to 1.1 and settles at 1.0 within 0.2 s. The node ends at scale 1 whatever its scale
// was before, so this suits only nodes laid out at full size.
void GameOverLayer::popIn(engine::Node* node) {
    node->setScale(0.0f);
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f),
                                             engine::ScaleTo::create(0.1f, 1.0f)));
}

void GameOverLayer::startAdvert(int awardType) {
    ConfigureReader* store = settings();
    store->setShowAdsState(kSourceGameOver, awardType);
    store->adsUnderWay = 1;
    // The flags go up before the advert is shown, so that a report arriving at once already finds
    // them. addDoubleCoin() and rewardCoin() pay only while their own flag is up.
    if (awardType == kAwardDouble) doublePending = true;
    if (awardType == kAwardCoins) awardPending = true;
    NativeUtils::showUnityAds();
    scheduleOnce([this](float dt) { removeBarrierLayer(dt); }, kBarrierTimeout, "removeBarrierLayer");
}

void GameOverLayer::toResultPanel() {
    // No continue can come any more: the game is over for good.
    GameOverNews::tellGameOverForGood();
    NativeUtils::IsCanshowUnityAds();
    setVisible(true);

    const int score = ScoreManager::getInstance()->getScore();
    oldBestScore = player()->getUserMaxIntegral();
    player()->setUserMaxIntegral(score);
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_END);
    // The end music starts first, so that the advert's curtain pauses it for the advert and
    // its end resumes it, instead of the end music playing over the advert.
    if (DataManager::getGameScenInstance()->getContinueState() == 1) {
        // The game was continued for an advert: it is due now.
        engine::log("continue ads, play");
        startAdvert(kAwardContinue);
    }

    setVisibleIf(continuePanel, false);
    setVisibleIf(resultPanel, true);
    setVisibleIf(findButton("restart"), false);
    setVisibleIf(findButton("home"), false);

    engine::Node* scoreBox = find("Image_score");
    engine::Node* bestText = find("best");
    bestLabel = makeCountingLabel(formatNumber("%d", oldBestScore), 70, kBlack,
                                  speedFor(std::sqrt(static_cast<double>(oldBestScore))));
    if (bestLabel != nullptr && scoreBox != nullptr && bestText != nullptr) {
        bestLabel->setPosition(rightOf(bestText, 10));
        scoreBox->addChild(bestLabel);
    }

    engine::Node* doubleBox = find("Image_double_bg");
    engine::Node* awardBox = find("Image_award_bg");
    engine::Node* rewardBox = find("Image_reward_coin");

    std::vector<int> notOwned;
    player()->getNotBuiedSkillIndex(notOwned);
    const int coins = player()->getUserCoin();
    if (!notOwned.empty()) {
        // A skill without a price is not on offer: no gift box for it.
        const int price = UserDataManager::skillPrice(notOwned.front());
        if (price < 0 || coins < price) {
            setVisibleIf(rewardBox, false);
        } else {
            setVisibleIf(rewardBox, true);
            addGiftBox();
        }
        setNeedCoinText(coinsStillNeeded(notOwned, coins));
    } else {
        setVisibleIf(rewardBox, false);
        setNeedCoinText(0);
        if (doubleBox != nullptr) doubleBox->setPositionY(doubleBox->getPositionY() - kAllOwnedShift);
        if (awardBox != nullptr) awardBox->setPositionY(awardBox->getPositionY() + kAllOwnedShift);
    }

    gainedCoins = ScoreManager::getInstance()->getCurrGameGainCoin();
    const bool canShowAds = GameOverNews::readAdvertsCanShow();
    // The box keeps showing the coins gained; only the offer to double them comes and goes.
    const bool offerDouble = gainedCoins >= kMinCoinsToDouble && canShowAds;
    setVisibleIf(findButton("doubleBtn"), offerDouble);
    setVisibleIf(find("double"), offerDouble);
    if (!offerDouble) {
        if (engine::Node* icon = find("Image_ads")) icon->setPosition(kAdsIconAlone);
    }
    setVisibleIf(awardBox, canShowAds);

    const float middle = visibleSize().width / 2;
    adjustUI(middle);
    // In from the left edge to the stacked places.
    const struct {
        engine::Node* box;
        float delay;
    } slides[] = {{awardBox, 0.1f}, {doubleBox, 0.0f}, {rewardBox, 0.2f}};
    for (const auto& slide : slides) {
        if (slide.box == nullptr) continue;
        const engine::Vec2 place = slide.box->getPosition();
        slide.box->setPositionX(-halfWidth(slide.box));
        slide.box->runAction(engine::Sequence::create(
            engine::DelayTime::create(slide.delay),
            engine::EaseBackInOut::create(engine::MoveTo::create(0.5f, place))));
    }
    scheduleOnce([this](float dt) { showResult(dt); }, 0.7f, "showResult");
}

// Stacks the visible boxes under the score box, each measured from the one before, then chooses
// heights for the bar and the restart button from the summed box heights. The gaps are not part of
// that sum. Without a score box there is nothing to measure from, and everything stays put.
void GameOverLayer::adjustUI(float x) {
    engine::Node* scoreBox = find("Image_score");
    if (scoreBox == nullptr) return;
    engine::Node* previous = scoreBox;
    float total = height(scoreBox);
    for (const char* name : {"Image_double_bg", "Image_reward_coin", "Image_award_bg"}) {
        engine::Node* box = find(name);
        if (box == nullptr || !box->isVisible()) continue;
        // Goes down from the centre of the previous box: with that at y 600 and 100 high, and this
        // box 80 high, the centre lands at 600 - 50 - 40 - 10 = 500.
        const float y = previous->getPositionY() - height(previous) / 2 - height(box) / 2 - kStackGap;
        box->setPosition(x, y);
        total += height(box);
        previous = box;
    }
    // The taller the stack, the higher the boxes and the lower the restart button.
    struct Band {
        float below;
        float barY;     // < 0: unchanged
        float restartY; // < 0: unchanged
    };
    const Band bands[] = {{170, 360, 315}, {250, 410, 240}, {320, 450, 220}, {400, 480, 190}, {470, -1, 150}};
    for (const Band& band : bands) {
        // The bands must stay in rising order, as the first one above the total wins. A total of
        // 260 passes 170 and 250 and takes the 320 band: bar 450, restart 220. A total of exactly
        // 250 also takes that band, and from 470 upwards nothing is moved.
        if (total >= band.below) continue;
        if (barPanel != nullptr && band.barY >= 0) barPanel->setPositionY(band.barY);
        if (engine::Node* restart = findButton("restart"); restart != nullptr && band.restartY >= 0) {
            restart->setPositionY(band.restartY);
        }
        return;
    }
}

void GameOverLayer::showResult(float /*dt*/) {
    if (engine::ui::Button* restart = findButton("restart")) {
        restart->setVisible(true);
        popIn(restart);
        restart->addClickEventListener([this](engine::Ref*) { onRestart(); });
    }
    if (engine::ui::Button* home = findButton("home")) {
        home->setVisible(true);
        popIn(home);
        home->addClickEventListener([this](engine::Ref*) { onHome(); });
    }

    const int score = ScoreManager::getInstance()->getScore();
    engine::Node* scoreBox = find("Image_score");
    engine::Node* scoreText = find("score");
    scoreLabel = makeCountingLabel("0", 70, kBlack, speedFor(std::sqrt(static_cast<double>(score))));
    if (scoreLabel != nullptr && scoreBox != nullptr && scoreText != nullptr) {
        scoreLabel->setPosition(rightOf(scoreText, 10));
        scoreBox->addChild(scoreLabel);
        scoreLabel->setFinishCallback(&GameOverLayer::callback, this);
        scoreLabel->setScore(score);
    }

    const int coinSpeed = speedFor(std::ceil(std::sqrt(static_cast<double>(gainedCoins)) / 2));
    engine::Node* adsIcon = find("Image_ads");
    coinLabel = makeCountingLabel("0", 48, kCoinText, coinSpeed);
    if (coinLabel != nullptr && adsIcon != nullptr && adsIcon->getParent() != nullptr) {
        coinLabel->setPosition(rightOf(adsIcon, 25));
        adsIcon->getParent()->addChild(coinLabel);
        coinLabel->setScore(gainedCoins);
    }
    engine::Node* extra = find("extrcoin");
    // The x2 picture follows the word "double" in every language, whatever its width.
    if (extra != nullptr && extra->getParent() != nullptr) {
        extra->setPositionX(extra->getParent()->getContentSize().width + halfWidth(extra) + kDoubleIconGap);
    }
    doubleCoinLabel = makeCountingLabel("+0", 48, kCoinText, coinSpeed);
    if (doubleCoinLabel != nullptr && extra != nullptr && extra->getParent() != nullptr) {
        doubleCoinLabel->setPrefix("+");
        doubleCoinLabel->setPosition(rightOf(extra, 4));
        extra->getParent()->addChild(doubleCoinLabel);
        // A count of four digits or more would run under the double button: the count keeps
        // to the room before it, at the size its last number fits.
        if (engine::Node* doubleBtn = findButton("doubleBtn")) {
            const float room = roomBefore(doubleBtn, doubleCoinLabel, kCountButtonGap);
            fitCountToWidth(doubleCoinLabel, formatNumber("+%d", 2 * gainedCoins), room, kSmallestCountSize);
        }
        doubleCoinLabel->setScore(2 * gainedCoins);
    }

    engine::Node* awardIcon = find("Image_award");
    if (awardIcon != nullptr && awardIcon->getParent() != nullptr) {
        engine::Label* award = engine::Label::createWithTTF(formatNumber("+%d", AWARD_COINS), engine::kDefaultFontFile, 40);
        if (award != nullptr) {
            award->setTextColor(kCoinText);
            award->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
            award->setPosition(leftOf(awardIcon, 3));
            awardIcon->getParent()->addChild(award);
            awardLabel = award;
        }
    }

    if (engine::ui::Button* doubleBtn = findButton("doubleBtn")) {
        doubleBtn->addClickEventListener([this, doubleBtn](engine::Ref*) {
            UmengUtil::ClickDoubleBtnEvent();
            requestRewardAdvert(doubleBtn, kAwardDouble, "click ads, doubleBtn");
        });
    }
    if (engine::ui::Button* awardBtn = findButton("awardBtn")) {
        awardBtn->addClickEventListener([this, awardBtn](engine::Ref*) {
            UmengUtil::ClickRewwardBtnEvent();
            requestRewardAdvert(awardBtn, kAwardCoins, "click ads, awardBtn");
        });
    }
}

void GameOverLayer::requestRewardAdvert(engine::ui::Button* button, int awardType, const char* logLine) {
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_CLICK);
    NativeUtils::IsCanshowUnityAds();
    if (!GameOverNews::readAdvertsCanShow()) {
        popGetAdsFailedLayer();
        return;
    }
    button->setVisible(false);
    engine::log("%s", logLine);
    startAdvert(awardType);
}

void GameOverLayer::onRestart() {
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_CLICK);
    SceneManager::getInstance()->toGameScene();
}

void GameOverLayer::onHome() {
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_CLICK);
    SceneManager::getInstance()->toWelcomeScene();
}

void GameOverLayer::callback() {
    if (!player()->isBeyondMaxScore()) return;
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_BREAK_RECORD);
    const int score = ScoreManager::getInstance()->getScore();
    engine::Node* scoreBox = find("Image_score");
    engine::Node* bestText = find("best");
    auto countToNewBest = [this, score] {
        if (bestLabel == nullptr) return;
        bestLabel->setIncreaseSpeed(speedFor(std::sqrt(static_cast<double>(score - oldBestScore))));
        bestLabel->setScore(score);
    };
    engine::Animate* mark = AnimaFrameManager::getInstance()->getAnimate("new");
    if (scoreBox == nullptr || bestText == nullptr || mark == nullptr) {
        countToNewBest();
        return;
    }
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setPosition(bestText->getPositionX() - 2 * halfWidth(bestText) - 30, bestText->getPositionY() + 100);
    scoreBox->addChild(sprite, 2);
    addNewBestWord(sprite, mark);
    sprite->runAction(engine::Sequence::create(mark->clone(), engine::CallFunc::create(countToNewBest)));
}

void GameOverLayer::addDoubleCoin(engine::Ref* /*sender*/) {
    // Only the double this layer asked for, and only once.
    if (!doublePending) return;
    doublePending = false;
    engine::log("DOUBLE COIN");
    if (coinLabel != nullptr) coinLabel->setScore(2 * gainedCoins);
    ScoreManager::getInstance()->addCoin(2 * gainedCoins);
    setVisibleIf(find("double"), false);
    if (engine::Node* icon = find("Image_ads")) {
        icon->setPosition(kAdsIconAlone);
        // rightOf() works from the icon's present position, so the label can be placed only after
        // the icon has moved.
        if (coinLabel != nullptr) coinLabel->setPosition(rightOf(icon, 10));
    }
    refreshLayer();
}

void GameOverLayer::rewardCoin(engine::Ref* /*sender*/) {
    if (!awardPending) return;
    awardPending = false;
    player()->takeTimedReward(AWARD_COINS);
    if (engine::Node* icon = find("Image_award")) {
        icon->setPositionY(kAwardIconPaidY);
        if (awardLabel != nullptr) awardLabel->setPosition(leftOf(icon, 10));
    }
    refreshLayer();
}

void GameOverLayer::refreshLayer() {
    std::vector<int> notOwned;
    player()->getNotBuiedSkillIndex(notOwned);
    const int coins = player()->getUserCoin();
    engine::Node* rewardBox = find("Image_reward_coin");
    if (rewardBox != nullptr && !rewardBox->isVisible()) {
        if (notOwned.empty()) {
            setNeedCoinText(0);
        } else if (const int price = UserDataManager::skillPrice(notOwned.front()); price < 0 || price > coins) {
            setNeedCoinText(price < 0 ? 0 : price - coins);
        } else {
            rewardBox->setPositionX(visibleSize().width / 2);
            popIn(rewardBox);
            rewardBox->setVisible(true);
            addGiftBox();
        }
    }
    const int leak = coinsStillNeeded(notOwned, coins);
    engine::log("leakTemp = %d", leak);
    const std::string text = formatNumber("%d", leak);
    engine::log("leakTemp str = %s", text.c_str());
    setNeedCoinText(leak);
    adjustUI(visibleSize().width / 2);
}

void GameOverLayer::popGetAdsFailedLayer() {
    if (adsFailedShowing) return;
    // Marked at once, so a second press in the same frame is ignored too.
    adsFailedShowing = true;
    const engine::Size size = visibleSize();
    const engine::Size popSize(size.width * 0.8f, size.height / 2 * 0.8f);
    engine::LayerColor* pop = engine::LayerColor::create(engine::Color4B{255, 255, 255, 0}, popSize.width, popSize.height);
    pop->setIgnoreAnchorPointForPosition(false);
    pop->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    pop->setPosition(size.width / 2, size.height / 2);
    const engine::Vec2 centre(popSize.width / 2, popSize.height / 2);
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("popwindowbg.png")) {
        background->setPosition(centre);
        pop->addChild(background);
    }
    if (engine::Label* text = engine::Label::createWithTTF(GameDataManager::message("ADS_NONE", "No Available Ads"), engine::kDefaultFontFile, 40,
                                                           engine::Size::ZERO, engine::TextHAlignment::CENTER,
                                                           engine::TextVAlignment::CENTER)) {
        text->setTextColor(kBlack);
        fitLabelToBox(text, engine::Size(popSize.width - 80, popSize.height - 80));
        text->setPosition(centre);
        pop->addChild(text, 1);
    }
    pop->setVisible(false);
    pop->setScale(0.1f);
    addChild(pop, 10);
    pop->runAction(engine::Sequence::create(
        engine::Show::create(), engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f),
        engine::DelayTime::create(1.0f), engine::ScaleTo::create(0.1f, 0.0f),
        engine::CallFunc::create([this] { adsFailedShowing = false; }), engine::RemoveSelf::create()));
}

// May run when the barrier has already gone, for the timer of startAdvert() fires regardless; the
// lookup by tag then finds nothing and the call does nothing.
void GameOverLayer::removeBarrierLayer(float /*dt*/) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene != nullptr && scene->getChildByTag(BarrierLayer::ADS_BARRIER_TAG) != nullptr) {
        scene->removeChildByTag(BarrierLayer::ADS_BARRIER_TAG);
    }
}
