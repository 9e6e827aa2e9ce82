/*
 * Runs the shop as two loops joined by the selected skill. Touches move the icons, and update()
 * reads the selection back from where the icons stand, then sets name, price and buttons to match.
 * scrollToIndex() snaps the row and starts the demonstration of the icon it centres, which passes
 * from showUseSkillWay() through the guide finger to fingerFinishCallback() and showSkillEffect();
 * useSkillCompelet() comes back from the rules to finish it. Skill ids count from 1 and icon
 * indices from 0, so the two differ by one. init() must succeed first, because the demonstration
 * steps use the grid it creates without checking for it.
 */
#include "scene/BuySkillLayer.h"

#include "manager/CoinLedger.h"
#include "data/Constant.h"
#include "manager/DataManager.h"
#include "manager/GameDataManager.h"
#include "manager/SceneManager.h"
#include "manager/SimpleAudio.h"
#include "manager/SkillManager.h"
#include "manager/UserDataManager.h"
#include "platform/UmengUtil.h"
#include "scene/GameSkillLayer.h"
#include "scene/MyLabel.h"
#include "scene/SkillDemoGuide.h"
#include "scene/TextFit.h"

#include "engine/action/ActionCallFunc.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionMove.h"
#include "engine/action/ActionScale.h"
#include "engine/action/ActionSequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/render/DefaultFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Points kept between the counting coins and the screen's right edge.
constexpr float kCoinEdgeMargin = 10.0f;
constexpr int kClickSound = 2;
// The coin pop-up's message: dark on the light card, kept this far in from the card's edges.
const engine::Color4B kPopupText(40, 30, 20, 255);
// Taken once from the card's width and once from its height, so centred text keeps 40 points on
// either side.
constexpr float kPopupMargin = 80.0f;

// The buffer has room to spare: the longest 32-bit value, -2147483648, takes 11 characters and the
// terminator.
std::string formatNumber(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

// A skill the table has no price for shows none: it is never offered for nothing.
std::string priceText(int price) { return price >= 0 ? formatNumber(price) : std::string("-"); }

} // namespace

// Repeats the check of onExit() for a layer destroyed while still registered. The comparison
// leaves the entry alone when another shop layer has registered since.
BuySkillLayer::~BuySkillLayer() {
    if (RulesOutlet::getInstance()->getShopLayer() == this) RulesOutlet::getInstance()->setShopLayer(nullptr);
}

bool BuySkillLayer::init() {
    if (!engine::Layer::init()) return false;
    // A fresh demonstration grid on every visit.
    DataManager::getBuyScenInstance();
    DataManager::destroyBuySceneDM();

    dragging = false;
    leaving = false;
    touchAllowed = true;
    demoSkill = -1;
    readOwnedSkills();

    const engine::Size visible = visibleSize();
    auto* background = engine::LayerColor::create(engine::Color4B(47, 47, 47, 255), visible.width, visible.height);
    background->setPosition(engine::Vec2::ZERO);
    addChild(background, 0);
    auto* topBand = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), visible.width, 100.0f);
    // The band has to be placed by its anchor here: with the anchor at the top centre it hangs 100
    // points down from the screen's upper edge.
    topBand->setIgnoreAnchorPointForPosition(false);
    topBand->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    topBand->setPosition(engine::Vec2(visible.width / 2.0f, visible.height));
    addChild(topBand, 1);

    engine::Node* tree = engine::ui::LayoutLoader::createNode("BuySkillLayer.csb");
    // The layout is the one resource whose absence fails the set-up. A single widget missing from
    // it is tolerated, which is why the pointers found below are tested before use.
    if (tree == nullptr) return false;
    addChild(tree, 1);
    homeButton = engine::ui::findWidget<engine::ui::Button>(tree, "home");
    if (homeButton != nullptr) homeButton->addClickEventListener([this](engine::Ref*) { onHomeClicked(); });

    coinLabel = MyLabel::createWithTTF(formatNumber(UserDataManager::getInstance()->getUserCoin()), engine::kDefaultFontFile, 40);
    if (coinLabel != nullptr) {
        coinLabel->setIncreaseSpeed(20);
        coinLabel->setEnlarge(true);
        coinLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        if (auto* coin = engine::ui::findWidget<engine::ui::ImageView>(tree, "Image_coin"))
            coinLabel->setPosition(coin->getPosition() + engine::Vec2(coin->getContentSize().width / 2.0f + 10.0f, 0.0f));
        // It swells to the right while it counts: never past the screen's edge.
        coinLabel->setSwellRoom(engine::Size(visible.width - kCoinEdgeMargin - coinLabel->getPositionX(), 2 * coinLabel->getContentSize().height));
        addChild(coinLabel, 2);
    }

    buyButton = engine::ui::findWidget<engine::ui::Button>(tree, "buyBtn");
    startButton = engine::ui::findWidget<engine::ui::Button>(tree, "startBtn");
    if (buyButton != nullptr) buyButton->addClickEventListener([this](engine::Ref*) { onBuyClicked(); });
    if (startButton != nullptr) startButton->addClickEventListener([this](engine::Ref*) { onStartClicked(); });

    // The price of skill 1 is a first value; update() replaces it as soon as the selected skill's
    // price reads differently.
    priceLabel = engine::Label::createWithTTF(priceText(UserDataManager::skillPrice(1)), engine::kDefaultFontFile, 40);
    if (priceLabel != nullptr && buyButton != nullptr) {
        priceLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        if (auto* coin = engine::ui::findWidget<engine::ui::ImageView>(buyButton, "Image_coin"))
            priceLabel->setPosition(coin->getPosition() + engine::Vec2(coin->getContentSize().width / 2.0f, 0.0f));
        // As a child of the button the price moves and hides together with it, so update() has no
        // need to hide it for owned skills.
        buyButton->addChild(priceLabel, 2);
    }

    // The icons must exist before onEnter(), whose scrollToIndex() does nothing for an index
    // without an icon.
    initSkill();

    auto* line = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), visible.width, 10.0f);
    // The strip is 10 points high and starts 5 below LINE_Y, so it covers 455 to 465 and its
    // middle is the limit for starting a drag.
    line->setPosition(engine::Vec2(0.0f, LINE_Y - 5.0f));
    addChild(line, 1);

    // The grid comes before showUseSkillWay(), which refills it without a null check.
    demoGrid = std::make_unique<SkillDemoGrid>(this);
    demoGrid->initBrickData();
    // demoSkill is still -1 here, so skill 5 counts as new and its demonstration starts. onEnter()
    // then switches to the stored skill, or lets this one run on if the stored skill is 5.
    showUseSkillWay(5, true);
    scheduleUpdate();
    return true;
}

void BuySkillLayer::onEnter() {
    engine::Layer::onEnter();
    RulesOutlet::getInstance()->setShopLayer(this);
    // A stored choice outside the eight skills shows the first one.
    int index = UserDataManager::getInstance()->getUserSkillIndex() - 1;
    // The stored value is a skill id: 3 gives index 2, while 0 gives -1 and 9 gives 8, and both of
    // these fall back to 0.
    if (index < 0 || index >= SKILL_COUNT) index = 0;
    scrollToIndex(index);
}

void BuySkillLayer::onExit() {
    if (RulesOutlet::getInstance()->getShopLayer() == this) RulesOutlet::getInstance()->setShopLayer(nullptr);
    engine::Layer::onExit();
}

// The callback keeps a plain pointer to this layer, so the bar may call it only while the layer
// lives. Without a bar the guide still plays, but showSkillEffect() fires nothing.
void BuySkillLayer::setSkillBar(GameSkillLayer* bar) {
    skillBar = bar;
    // Random colours and added bombs end after a delay; the bar says when, and the carousel
    // may be dragged again.
    if (skillBar != nullptr) skillBar->setDemoFinishedCallback([this] { touchAllowed = true; });
}

// The list holds skill ids, compared directly with selectedSkill. It is a copy, so it has to be
// read again after a purchase or the buttons would keep showing the old state.
void BuySkillLayer::readOwnedSkills() {
    ownedSkills.clear();
    UserDataManager::getInstance()->getBuiedSkillIndex(ownedSkills);
}

// ---- carousel ----

void BuySkillLayer::initSkill() {
    // Old icons are taken off the layer before the list is cleared, so a second call builds a new
    // row instead of a double one. The name label is kept.
    for (engine::Sprite* icon : skillIcons) icon->removeFromParent();
    skillIcons.clear();
    iconRestPositions.clear();
    const float middle = visibleSize().width / 2.0f;
    for (int j = 0; j < SKILL_COUNT; ++j) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "skill_%d.png", j + 1);
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame);
        // A missing picture gives an empty sprite rather than a gap, because position i in
        // skillIcons has to stay skill i + 1.
        if (icon == nullptr) icon = engine::Sprite::create();
        icon->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        // Icon 0 starts in the middle and the rest follow to its right: icon 2 stands 300 points
        // from the middle.
        engine::Vec2 rest(middle + static_cast<float>(j) * ICON_SPACING, ICON_Y);
        icon->setPosition(rest);
        icon->setScale(ICON_SCALE);
        addChild(icon);
        skillIcons.push_back(icon);
        // Kept in step with skillIcons; the drag code uses one index for both lists.
        iconRestPositions.push_back(rest);
    }
    if (nameLabel == nullptr) {
        nameLabel = engine::Label::createWithTTF("", engine::kDefaultFontFile, 40);
        if (nameLabel != nullptr) {
            nameLabel->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
            nameLabel->setPosition(engine::Vec2(middle, NAME_Y));
            addChild(nameLabel, 3);
        }
    }
}

// The selection is not stored by the touch code but worked out here from the icons' positions, so
// it follows a drag or a scroll while the icons are still moving.
void BuySkillLayer::update(float) {
    if (skillIcons.empty()) return;
    const float half = visibleSize().width / 2.0f;
    // Index 0 stands when no icon is within half a screen of the middle, as when the row is
    // dragged far to the right.
    int candidate = 0;
    float best = 0.0f;
    for (size_t i = 0; i < skillIcons.size(); ++i) {
        float d = std::fabs(skillIcons[i]->getPosition().x - half);
        if (d < half) {
            // The factor falls evenly from 2 in the middle to 1 at the screen's edge, so the scale
            // goes from 0.8 through 0.6 halfway out to 0.4. There it meets the fixed scale of the
            // other branch without a jump.
            float f = 2.0f - d / half;
            skillIcons[i]->setScale(f * ICON_SCALE);
            // The comparison is strict, so of two icons equally far from the middle the lower
            // index wins.
            if (f > best) {
                best = f;
                candidate = static_cast<int>(i);
            }
        } else {
            skillIcons[i]->setScale(ICON_SCALE);
        }
        // Icons scrolled past the screen's edges wait there undrawn.
        const engine::Rect box = skillIcons[i]->getBoundingBox();
        skillIcons[i]->setVisible(box.getMaxX() > 0.0f && box.getMinX() < 2.0f * half);
    }
    // The opposite case to the default of 0: once the last icon's centre has left on the left
    // side, the whole row has, and the last skill stays selected.
    if (skillIcons.back()->getPosition().x < 0.0f) candidate = static_cast<int>(skillIcons.size()) - 1;
    const int id = candidate + 1;

    // Labels and pictures change only when what they show does: re-rendering a label costs.
    SkillBaseData* table = GameDataManager::getInstance()->getSkillBaseData();
    // A missing table or row leaves skill null. The price then becomes -1, which shows as "-" and
    // counts as not affordable, and the name label keeps its text.
    const _SkillProperty* skill = table != nullptr ? table->getSkillPropertyById(static_cast<uint8_t>(id)) : nullptr;
    const int price = skill != nullptr ? skill->coin : -1;
    if (nameLabel != nullptr && skill != nullptr && namedSkill != id) {
        // The name in the player's language; the skill table's own (English) name without one.
        nameLabel->setString(GameDataManager::message("SKILL_NAME_" + std::to_string(id), skill->name));
        namedSkill = id;
    }
    if (priceLabel != nullptr) {
        std::string text = priceText(price);
        if (priceLabel->getString() != text) priceLabel->setString(text);
    }
    if (buyButton != nullptr) {
        // A purchase the player cannot afford stays pressable: it opens the pop-up.
        bool affordable = price >= 0 && UserDataManager::getInstance()->getUserCoin() >= price;
        const int look = affordable ? 1 : 0;
        // The stored look starts at -1, which matches neither 0 nor 1, so the first frame loads
        // the pictures. After that they are loaded again only when the player's coins or the
        // selected price change the answer.
        if (buyButtonLook != look) {
            buyButtonLook = look;
            if (affordable) buyButton->setTouchEnabled(true);
            buyButton->loadTextureNormal(affordable ? "btn.png" : "graybtn.png", engine::ui::TextureResType::PLIST);
            buyButton->loadTexturePressed(affordable ? "btnp.png" : "graybtnp.png", engine::ui::TextureResType::PLIST);
        }
        // A press taken for one skill's purchase is over once another skill is selected.
        if (buyPressedFor != 0 && buyPressedFor != id) {
            // Ids start at 1, so 0 is free to mean that no press is held.
            buyPressedFor = 0;
            buyButton->setTouchEnabled(true);
        }
        bool owned = std::find(ownedSkills.begin(), ownedSkills.end(), id) != ownedSkills.end();
        // Exactly one of the two buttons shows for a skill, decided by ownership alone and not by
        // coins.
        buyButton->setVisible(!owned);
        if (startButton != nullptr) startButton->setVisible(owned);
    }
    // Written after the buttons are set. The click handlers and the repeat of the demonstration
    // read this value, so they act on what the last frame showed.
    selectedSkill = id;
}

void BuySkillLayer::doTouchBeganEvent(engine::Touch* touch) {
    touchStart = touch->getLocation();
    if (engine::Node* popup = getChildByTag(POPUP_TAG)) {
        // A touch on the open pop-up is swallowed and one beside it closes it; neither starts a
        // drag.
        if (popup->getBoundingBox().containsPoint(touchStart)) return;
        popup->setTag(-1); // closing: a new pop-up may open meanwhile
        popup->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 0.0f),
                                                  engine::RemoveSelf::create()));
        return;
    }
    if (touchAllowed && touchStart.y <= LINE_Y) {
        dragging = true;
        // A scroll still under way must not fight the finger.
        for (engine::Sprite* icon : skillIcons) icon->stopAllActions();
    }
}

void BuySkillLayer::doTouchMovedEvent(engine::Touch* touch) {
    if (!dragging) return;
    // The shift is measured from where the touch began, not from the last move, so rounding does
    // not add up. A finger going from x 300 to 240 puts the icons 60 points left of their rest
    // positions.
    const float dx = touch->getLocation().x - touchStart.x;
    for (size_t i = 0; i < skillIcons.size(); ++i)
        skillIcons[i]->setPosition(iconRestPositions[i] + engine::Vec2(dx, 0.0f));
}

void BuySkillLayer::doTouchEndedEvent(engine::Touch*) {
    const float middle = visibleSize().width / 2.0f;
    float nearest = 999999.0f;
    int index = 0;
    for (size_t i = 0; i < skillIcons.size(); ++i) {
        iconRestPositions[i] = skillIcons[i]->getPosition();
        float d = std::fabs(iconRestPositions[i].x - middle);
        // With the middle at 360 and icons at 280 and 430, the distances are 80 and 70, so the
        // second icon is chosen.
        if (d < nearest) {
            nearest = d;
            index = static_cast<int>(i);
        }
    }
    // A tap without movement also comes here. It snaps back to the icon already nearest the
    // middle, not to the one tapped, and the running demonstration goes on if that skill is
    // already the one shown.
    if (dragging) scrollToIndex(index);
    dragging = false;
}

void BuySkillLayer::scrollToIndex(int index) {
    if (index < 0 || index >= static_cast<int>(skillIcons.size())) return;
    const float middle = visibleSize().width / 2.0f;
    for (size_t k = 0; k < skillIcons.size(); ++k) {
        // For index 2, icon 0 goes 300 points left of the middle, icon 2 to the middle and icon 3
        // 150 points right of it.
        engine::Vec2 target(middle + static_cast<float>(static_cast<int>(k) - index) * ICON_SPACING, ICON_Y);
        // An earlier scroll is stopped first, since two moves on one icon would pull it to
        // different places.
        skillIcons[k]->stopAllActions();
        skillIcons[k]->runAction(engine::MoveTo::create(SCROLL_SECONDS, target));
        // Set at once, although the icon needs SCROLL_SECONDS to arrive.
        iconRestPositions[k] = target;
    }
    showUseSkillWay(index + 1, true);
}

// ---- buttons ----

namespace {

// Stops the actions of the node itself as well as those of its whole subtree.
void stopActionsBelow(engine::Node* node) {
    node->stopAllActions();
    for (engine::Node* child : node->getChildren()) stopActionsBelow(child);
}

} // namespace

void BuySkillLayer::stopDemonstration() {
    // Set before anything is stopped, so a callback that still arrives returns early from
    // showUseSkillWay() or showSkillEffect(). Nothing but init() clears it again.
    leaving = true;
    if (demoGrid != nullptr) demoGrid->stop();
    removeGuide();
    stopActionsBelow(this);
    // The bar is a sibling in the scene, so the walk over this layer's children does not reach it.
    if (skillBar != nullptr) stopActionsBelow(skillBar);
}

void BuySkillLayer::onHomeClicked() {
    SimpleAudio::getInstance()->playAudioEffect(kClickSound);
    stopDemonstration();
    SceneManager::getInstance()->toWelcomeScene();
}

void BuySkillLayer::onBuyClicked() {
    // The button takes no further press from this moment: neither a quick second tap nor a
    // second finger that was already on it pays again. It stays hidden while the skill is
    // owned and takes presses again once another skill is selected.
    if (buyButton != nullptr) buyButton->setTouchEnabled(false);
    // Remembers which skill the press was for, so that update() can enable the button again once
    // the selection moves to another one.
    buyPressedFor = selectedSkill;
    UmengUtil::BuySkillEvent();
    SimpleAudio::getInstance()->playAudioEffect(kClickSound);
    Constant::sType = SkillManager::fromIntToSkillType(selectedSkill);
    const SkillPurchase purchase = UserDataManager::getInstance()->purchaseSkill(selectedSkill);
    switch (purchase.outcome) {
    case SkillPurchase::TooFewCoins:
        popLockCoin(purchase.coinsMissing);
        // Pressable again: a player short of coins may press once more to see the pop-up.
        buyPressedFor = 0;
        if (buyButton != nullptr) buyButton->setTouchEnabled(true);
        return;
    // The button stays without touch here until another skill is selected, and the list of owned
    // skills is left as it is.
    case SkillPurchase::NoPrice: return;
    // No coins have moved, so the label stays; reading the owned skills again lets update() swap
    // the buy button for the start button.
    case SkillPurchase::AlreadyOwned: break;
    case SkillPurchase::Bought:
    // Treated like a completed purchase on screen: the label goes to the coins left in either
    // case.
    case SkillPurchase::NotSaved:
        if (coinLabel != nullptr) coinLabel->setScore(purchase.coinsLeft);
        break;
    }
    readOwnedSkills();
}

void BuySkillLayer::onStartClicked() {
    SimpleAudio::getInstance()->playAudioEffect(kClickSound);
    SceneManager* scenes = SceneManager::getInstance();
    scenes->setSceneType(SceneManager::SCENE_GAME);
    stopDemonstration();
    engine::log("isChangeScene=======SET_TRUE");
    // A skill that is not owned leaves both the stored choice and Constant::sType as they were,
    // and the game still starts. The stored id is the one onEnter() scrolls to on the next visit.
    if (std::find(ownedSkills.begin(), ownedSkills.end(), selectedSkill) != ownedSkills.end()) {
        Constant::sType = SkillManager::fromIntToSkillType(selectedSkill);
        UserDataManager::getInstance()->setUserSkillIndex(selectedSkill);
    }
    scenes->setNextSceneType(SceneManager::SCENE_GAME);
    scenes->toGameScene();
}

void BuySkillLayer::popLockCoin(int need) {
    // One pop-up at a time: a second press replaces the first.
    if (engine::Node* open = getChildByTag(POPUP_TAG)) open->removeFromParent();
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("popwindowbg.png");
    // Without the picture the pop-up still opens, as text alone in a 400 by 200 area.
    engine::Size size = frame != nullptr ? frame->getOriginalSize() : engine::Size(400.0f, 200.0f);
    const engine::Size visible = visibleSize();
    // The layer is fully transparent. It gives the pop-up its area for the touch test in
    // doTouchBeganEvent() and carries the card and text, so they scale together.
    auto* popup = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), size.width, size.height);
    popup->setIgnoreAnchorPointForPosition(false);
    popup->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    popup->setPosition(engine::Director::getInstance()->getVisibleOrigin() +
                       engine::Vec2(visible.width / 2.0f, visible.height / 2.0f));
    addChild(popup, 20, POPUP_TAG);
    const engine::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    if (frame != nullptr) {
        engine::Sprite* background = engine::Sprite::createWithSpriteFrame(frame);
        background->setPosition(centre);
        popup->addChild(background, 0);
    }
    // The message in the player's language, its "%d" standing for the missing coins (put in as
    // text: the table's string is never a format of its own). Dark, on the light card, and
    // fitted inside the card's border.
    std::string text = GameDataManager::message("NEED_COINS", "NEED %d COIN CAN BUY");
    // Replaces the first "%d" only, and a text without one is shown unchanged. With 150 coins
    // missing the fallback text reads "NEED 150 COIN CAN BUY".
    if (const size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(need));
    if (auto* label = engine::Label::createWithTTF(text, engine::kDefaultFontFile, 35, engine::Size::ZERO,
                                                   engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER)) {
        label->setTextColor(kPopupText);
        fitLabelToBox(label, engine::Size(size.width - kPopupMargin, size.height - kPopupMargin));
        label->setPosition(centre);
        popup->addChild(label, 1);
    }
    // Starts at nothing, swells slightly past full size and settles, 0.2 seconds in all.
    popup->setScale(0.0f);
    popup->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f)));
}

// ---- demonstration ----

Brick* BuySkillLayer::getDemoBrick(int row, int col) const {
    return demoGrid != nullptr ? demoGrid->getDemoBrick(row, col) : nullptr;
}

void BuySkillLayer::drawBrick(float) {
    if (demoGrid != nullptr) demoGrid->drawBrick();
}

void BuySkillLayer::removeGuide() {
    if (engine::Node* guide = getChildByTag(GUIDE_TAG)) guide->removeFromParent();
}

void BuySkillLayer::showUseSkillWay(int type, bool onlyIfNew) {
    // Two calls are turned away: any while the shop is being left, and an onlyIfNew call for the
    // skill already playing, which would otherwise start over after each small drag. The repeat
    // passes false to get past the second test.
    if (leaving || (onlyIfNew && type == demoSkill)) return;
    demoSkill = type;
    removeGuide();
    demoGrid->resetBrickData();
    // The skills aimed at a column (the odd ones) show the column's edges.
    if (type >= 1 && type <= SKILL_COUNT) showFingerAnimation(type % 2 == 1, type);
}

void BuySkillLayer::showFingerAnimation(bool withLines, int type) {
    const engine::Vec2 cell = DataManager::getBuyScenInstance()->calPosition(0, 1, false, false);
    SkillDemoGuide* guide = SkillDemoGuide::create(withLines, cell, DEMO_LIFT);
    // Without a guide the chain ends here, because the skill is fired and the repeat is scheduled
    // from the guide's callback.
    if (guide == nullptr) return;
    addChild(guide, 20, GUIDE_TAG);
    // The type travels with the callback, so later steps can tell whether the skill they were
    // started for is still selected.
    guide->showFingerAnimation([this, withLines, type] { fingerFinishCallback(withLines, type); });
}

void BuySkillLayer::fingerFinishCallback(bool, int type) {
    showSkillEffect(type, engine::Vec2(SKILL_POINT_X, SKILL_POINT_Y));
    // The selection is checked twice: here, so that no repeat is scheduled for a skill already
    // left, and again after the pause, during which the player may have dragged on.
    if (selectedSkill != type) return;
    // Again after a pause, for as long as the skill stays selected.
    runAction(engine::Sequence::create(engine::DelayTime::create(REPEAT_SECONDS), engine::CallFunc::create([this, type] {
                                           if (selectedSkill == type) showUseSkillWay(type, false);
                                       })));
}

void BuySkillLayer::showSkillEffect(int type, const engine::Vec2& point) {
    if (leaving) return;
    // No dragging while the effect runs; the cancellation (or the skill bar, for the skills
    // that end after a delay) allows it again.
    touchAllowed = false;
    if (skillBar == nullptr) {
        engine::log("BuySkillLayer: no skill bar to demonstrate skill %d", type);
        touchAllowed = true;
        removeGuide();
        return;
    }
    // False gives the carousel back at once. After true, dragging waits for useSkillCompelet() or
    // the bar's callback. This line does not write false, so a permission already given during the
    // call is kept.
    if (!demoGrid->showSkillEffect(*skillBar, type, point)) touchAllowed = true;
    removeGuide();
}

// Needs the grid from init(). The cancelled bricks are shown before moveBrick() closes the gaps
// they leave, and dragging is allowed again without waiting for that movement.
void BuySkillLayer::useSkillCompelet(int shot) {
    demoGrid->showCancellation(shot);
    touchAllowed = true;
    demoGrid->moveBrick(shot);
}
