#include "scene/RankLayer.h"
#include "scene/TextFit.h"
#include "manager/GameDataManager.h"

#include "data/Constant.h"
#include "manager/AnimaFrameManager.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "scene/InputNameLayer.h"
#include "scene/LoadingLabel.h"
#include "scene/UrlSprite.h"
#include "tavosns/SNSManager.h"
#include "tavosns/User.h"

#include "engine/action/ActionFade.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionRepeat.h"
#include "engine/action/ActionScale.h"
#include "engine/action/ActionSequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/DefaultFont.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The row panels of the player: the row fixed below the list and the player's row inside it.
constexpr const char* kOwnRowPicture = "rankrow_own.png";
constexpr const char* kListedOwnRowPicture = "rankrow_lit.png";
// Space kept between a message and the screen edges.
constexpr float kMessageMargin = 30.0f;
constexpr int kWorldRankTopAction = RA_GET_WORLD_SORT_BY_PAGE;
constexpr float kHeadSize = 73.0f;
// The pending mark sits under the own row's score, right-aligned with it.
constexpr float kPendingMarkRight = 480.0f;
constexpr float kPendingMarkY = 15.0f;
constexpr float kPendingMarkWidth = 120.0f;
constexpr float kPendingMarkHeight = 24.0f;
constexpr float kPendingMarkFontSize = 20.0f;

engine::ui::Text* textOf(engine::Node* row, const char* name) {
    return engine::ui::findWidget<engine::ui::Text>(row, name);
}

// A null text is accepted, so a row whose layout lacks the field is simply left without that
// number.
void setNumber(engine::ui::Text* text, int value) {
    if (text != nullptr) text->setString(std::to_string(value));
}

// A panel over the whole visible area, centred, in the board's grey.
engine::LayerColor* makeCoverPanel() {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    auto* panel = engine::LayerColor::create(engine::Color4B(89, 89, 89, 0), visible.width, visible.height);
    // The position set below is the panel's centre, so the anchor point has to count. It also
    // makes the panel shrink towards its middle when it is hidden.
    panel->setIgnoreAnchorPointForPosition(false);
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Vec2 origin = director->getVisibleOrigin();
    panel->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f));
    return panel;
}

} // namespace

bool RankLayer::init() {
    if (!engine::Layer::init()) return false;
    level = 1;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* background = engine::LayerColor::create(engine::Color4B(47, 47, 47, 255), visible.width, visible.height);
    background->setPosition(engine::Vec2::ZERO);
    addChild(background, 0);

    root = engine::ui::LayoutLoader::createNode("RankLayer.csb");
    if (root == nullptr) return false;
    addChild(root, 2);
    rankList = engine::ui::findWidget<engine::ui::ListView>(root, "rank_list");
    itemTemplate = engine::ui::findWidget<engine::ui::Widget>(root, "item");
    // The row every list row is cloned from waits off the screen: it is never drawn itself.
    if (itemTemplate != nullptr) itemTemplate->setVisible(false);
    myselfItem = engine::ui::findWidget<engine::ui::Widget>(root, "item_myself");
    if (myselfItem != nullptr) {
        if (auto* bg = engine::ui::findWidget<engine::ui::ImageView>(myselfItem, "itembg"))
            bg->loadTexture(kOwnRowPicture, engine::ui::TextureResType::PLIST);
        if (auto* rank = textOf(myselfItem, "rank_num")) rank->setString("*");
    }
    if (auto* home = engine::ui::findWidget<engine::ui::Button>(root, "home")) {
        home->addClickEventListener([this](engine::Ref*) {
            if (rankList != nullptr) {
                rankList->removeFromParent();
                rankList = nullptr;
            }
            SceneManager::getInstance()->toWelcomeScene();
        });
    }
    loginLayer = nullptr;
    loginButton = engine::ui::findWidget<engine::ui::Button>(root, "login_facebook");
    if (loginButton != nullptr) {
        loginButton->setVisible(false);
        loginButton->addClickEventListener([this](engine::Ref*) {
            engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            LoginLogicLayer* logic = LoginLogicLayer::create();
            if (running == nullptr || logic == nullptr) return;
            loginLayer = logic;
            logic->initLogic(false, [this](ENMUILOGINLOGIC result) { onLoginLogicCallback(result); });
            running->addChild(logic, 10, LoginLogicLayer::TAG);
            logic->onLoginAction();
        });
    }
    showLoadingLayer();
    return true;
}

RankLayer::~RankLayer() {
    stopObserving();
    // The login layer outlives the board in the scene only for its closing animation; it must
    // not call back into a board that is gone.
    if (loginLayer) loginLayer->initLogic(false, nullptr);
}

void RankLayer::onEnter() {
    engine::Layer::onEnter();
    if (!observing) {
        CSNSManager::GetInstance()->AddNetworkObserver(this);
        observing = true;
    }
    // The player looks at the board: a failed upload of a better score goes first.
    CSNSManager::GetInstance()->RetryFailedUploads(true);
    scheduleOnce([this](float dt) { requestData(dt); }, 1.0f, "rank_request");
}

void RankLayer::onExit() {
    stopObserving();
    engine::Layer::onExit();
}

// Called from both onExit and the destructor; the flag turns the second call into a no-op, and a
// board destroyed without leaving the stage is still unregistered.
void RankLayer::stopObserving() {
    if (!observing) return;
    CSNSManager::GetInstance()->DelNetworkObserver(this);
    observing = false;
}

void RankLayer::requestData(float) { requestRankData(); }

void RankLayer::requestRankData() {
    // One request in flight per board: a board entered again, or a login answered, while the
    // list is still on its way waits for that answer.
    if (requestInFlight) return;
    requestInFlight = true;
    // The own rank first: it tells whether the player's best still waits for the server's
    // check, and the list's re-ranking of the player reads the rank it brings.
    ownRankFirst = CSNSManager::GetInstance()->ActionQueryOwnRank(level);
    if (!ownRankFirst) CSNSManager::GetInstance()->ActionQueryWorldRankTop(level, MAX_ROWS);
}

void RankLayer::OnNetworkNotify(int action, STNotifyState state) {
    engine::log("UIRankLayer::OnNetworkNotify _RequestAction=%d  errCode=%d", action, state.errCode);
    if (action == RA_LOGIN_GUEST && state.errCode == CSNSManager::ERR_ANOTHER_DEVICE) {
        offerFreshGuest();
        return;
    }
    if (action == RA_GET_SORT_BY_LEVEL) {
        initMyselfItem();
        // Answered or not, the list comes next.
        if (ownRankFirst) {
            ownRankFirst = false;
            CSNSManager::GetInstance()->ActionQueryWorldRankTop(level, MAX_ROWS);
        }
        return;
    }
    if (action != kWorldRankTopAction) return;
    requestInFlight = false;
    if (state.errCode != 0) {
        hideLoadingLayer();
        showLoadingFailedLayer();
        return;
    }
    showRankData();
    hideLoadingLayer();
}

// A failed login changes nothing on the board. After a success the best score is sent before the
// list is asked for again.
void RankLayer::onLoginLogicCallback(ENMUILOGINLOGIC result) {
    if (result != ENMUILOGINLOGIC_SUCCEED) return;
    UserDataManager::getInstance()->uploadBestScore(1, UserDataManager::getInstance()->getUserMaxIntegral());
    // showRank only appends rows, so without this the new list would follow the old one.
    if (rankList != nullptr) rankList->removeAllItems();
    requestRankData();
}

void RankLayer::offerFreshGuest() {
    // The guest account lives on another phone now (a restored backup, a new phone): it can
    // never log in from here again. The player is told so and asked for a name for a new guest
    // account, which takes the local best score with it.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running == nullptr || running->getChildByTag(FRESH_GUEST_TAG) != nullptr) return;
    InputNameLayer* prompt = InputNameLayer::create();
    if (prompt == nullptr) return;
    prompt->showTip("Used on another phone");
    running->addChild(prompt, 10, FRESH_GUEST_TAG);
}

void RankLayer::showLoadingLayer() {
    engine::LayerColor* panel = makeCoverPanel();
    const engine::Size size = panel->getContentSize();
    if (LoadingLabel* label = LoadingLabel::createWithTTF(GameDataManager::message("LOADING", "loading"), engine::kDefaultFontFile, 40.0f, engine::Size::ZERO,
                                                          engine::TextHAlignment::CENTER,
                                                          engine::TextVAlignment::CENTER)) {
        label->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f - 30.0f));
        panel->addChild(label);
    }
    auto* spinner = engine::Sprite::create();
    spinner->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f + 30.0f));
    if (engine::Animate* loading = AnimaFrameManager::getInstance()->getAnimate("loading"))
        spinner->runAction(engine::RepeatForever::create(loading->clone()));
    panel->addChild(spinner);
    addChild(panel, 100, LOADING_PANEL_TAG);
}

void RankLayer::hideLoadingLayer() {
    engine::Node* panel = getChildByTag(LOADING_PANEL_TAG);
    if (panel == nullptr) return;
    // Taken off its tag at once, so a second hide in the same tenth of a second does nothing.
    panel->setTag(-1);
    panel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.0f), engine::RemoveSelf::create()));
}

void RankLayer::showLoadingFailedLayer() {
    engine::LayerColor* panel = makeCoverPanel();
    const engine::Size size = panel->getContentSize();
    engine::Label* label = engine::Label::createWithTTF(
        GameDataManager::message("RANK_LOAD_FAILED", "        LOAD FAILED! \nPLEASE CHECK YOUR NETWORK!"), engine::kDefaultFontFile, 35.0f,
        engine::Size::ZERO, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (label != nullptr) {
        // Inside the screen with a margin, whatever the language; the label pops to 1.2 first.
        fitLabelToBox(label, engine::Size(size.width - 2 * kMessageMargin, size.height / 2.0f));
        label->setTextColor(engine::Color4B(255, 0, 0, 255));
        label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        label->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
        label->setScale(0.0f);
        label->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f)));
        panel->addChild(label);
    }
    addChild(panel, 100, FAILED_PANEL_TAG);
}

void RankLayer::hideLoadingFailedLayer() {}

void RankLayer::showRankData() {
    // The client's keys start at 0 while levels start at 1, so level 1 reads key "0".
    uids = CSNSManager::GetInstance()->GetVECUIDByKey(std::to_string(level - 1));
    // An answer of 60 players gives 50 rows, one of 20 gives 20. The loops in showRank index the
    // uids up to this count, so it must not exceed their number.
    rowCount = std::min(static_cast<int>(uids.size()), MAX_ROWS);
    showRank();
}

void RankLayer::showRank() {
    if (loginLayer) {
        loginLayer->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.0f), engine::RemoveSelf::create()));
        loginLayer = nullptr;
    }
    if (root == nullptr) return;
    itemTemplate = engine::ui::findWidget<engine::ui::Widget>(root, "item");
    CSNSManager* sns = CSNSManager::GetInstance();
    CUser* me = sns->GetMySelf();
    const int myUid = me != nullptr ? me->uid : 0;

    if (loginButton != nullptr) {
        CUser* record = me != nullptr ? sns->GetUserByUID(myUid) : nullptr;
        bool show = true;
        if (record == nullptr) {
            engine::log("myself->m_iType == not NOT EUSER_FACEBOOK");
        } else if (record->m_iType == CUser::EUSER_FACEBOOK || me->m_iType == CUser::EUSER_FACEBOOK ||
                   Constant::isFaceBookLogin) {
            // The player's own record counts too: a Facebook login made from this board
            // leaves the board's copy of the player with its guest type.
            engine::log("myself->m_iType == EUSER_FACEBOOK");
            show = false;
        } else {
            engine::log("myself->m_iType == NOT EUSER_FACEBOOK");
        }
        if (Constant::isFaceBookLogin) show = false;
        loginButton->setVisible(show);
    }

    myRowIndex = NO_ROW;
    for (int i = 0; i < rowCount; ++i)
        if (uids[static_cast<size_t>(i)] == myUid) myRowIndex = i;

    // The rows are built anew from the list: every answer, however late, replaces them.
    if (rankList != nullptr) rankList->removeAllItems();
    if (rankList != nullptr && itemTemplate != nullptr) {
        float delay = 0.1f;
        for (int i = 0; i < rowCount; ++i) {
            engine::ui::Widget* row = itemTemplate->clone();
            if (row == nullptr) continue;
            row->setVisible(true);
            const engine::Size listSize = rankList->getContentSize();
            row->setPosition(engine::Vec2(listSize.width / 2.0f, listSize.height / 2.0f));
            const bool isPlayer = i == myRowIndex;
            if (auto* bg = engine::ui::findWidget<engine::ui::ImageView>(row, "itembg")) {
                if (isPlayer) bg->loadTexture(kListedOwnRowPicture, engine::ui::TextureResType::PLIST);
                else bg->setVisible(false);
            }
            fillRow(row, uids[static_cast<size_t>(i)]);
            rankList->pushBackCustomItem(row);
            row->setCascadeOpacityEnabled(true);
            row->setOpacity(0);
            row->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(1.0f)));
            delay += 0.5f;
        }
    }
    initMyselfItem();
}

// A uid the client has no user for leaves the row with the template's own contents; showRank still
// appends it.
void RankLayer::fillRow(engine::ui::Widget* row, int uid) {
    CUser* user = CSNSManager::GetInstance()->GetUserByUID(uid);
    if (user == nullptr) return;
    if (auto* name = textOf(row, "Text_name")) name->setString(user->name);
    setNumber(textOf(row, "rank_num"), user->worldRank[0]);
    setNumber(textOf(row, "Text_Score"), user->m_vScore[0]);
    attachHead(row, user);
}

void RankLayer::attachHead(engine::ui::Widget* row, CUser* user) {
    auto* head = engine::ui::findWidget<engine::ui::ImageView>(row, "head_image");
    if (head == nullptr || user == nullptr) return;
    // A player with neither a picture address nor a Facebook account keeps the layout's picture.
    if (user->photoUrl.empty() && user->m_iType != CUser::EUSER_FACEBOOK) return;
    // Collected first and removed afterwards, because removing a child changes the very list being
    // walked.
    std::vector<engine::Node*> earlier;
    for (engine::Node* child : head->getChildren())
        if (dynamic_cast<UrlSprite*>(child) != nullptr) earlier.push_back(child);
    for (engine::Node* child : earlier) child->removeFromParent();
    UrlSprite* sprite = UrlSprite::Create(user->uid, user->getPhotoUrl(), engine::Size(kHeadSize, kHeadSize), false);
    if (sprite == nullptr) return;
    sprite->DisplayLoading();
    sprite->setPosition(engine::Vec2(kHeadSize / 2.0f, kHeadSize / 2.0f));
    head->addChild(sprite);
    // Reached only once the remote picture is in place; if none could be created, the head's
    // opacity stays as it was.
    head->setOpacity(0);
}

void RankLayer::initMyselfItem() {
    if (myselfItem == nullptr) return;
    CUser* me = CSNSManager::GetInstance()->GetMySelf();
    if (me == nullptr) return;
    if (auto* name = textOf(myselfItem, "Text_name")) name->setString(me->name);
    if (auto* rank = textOf(myselfItem, "rank_num"))
        rank->setString(me->worldRank[0] > 0 ? std::to_string(me->worldRank[0]) : std::string("*"));
    setNumber(textOf(myselfItem, "Text_Score"), me->m_vScore[0]);
    attachHead(myselfItem, me);
    if (auto* bg = engine::ui::findWidget<engine::ui::ImageView>(myselfItem, "itembg"))
        bg->loadTexture(kOwnRowPicture, engine::ui::TextureResType::PLIST);
    markOwnScorePending(myselfItem, CSNSManager::GetInstance()->IsOwnScorePending(level));
    // The player's row in the list (placed there by the client's own re-ranking) too.
    if (rankList != nullptr && myRowIndex != NO_ROW)
        if (auto* listed = rankList->getItem(static_cast<size_t>(myRowIndex)))
            markOwnScorePending(listed, CSNSManager::GetInstance()->IsOwnScorePending(level));
}

void RankLayer::markOwnScorePending(engine::ui::Widget* row, bool pending) {
    engine::Node* mark = row->getChildByName(PENDING_MARK_NAME);
    if (!pending) {
        if (mark != nullptr) mark->removeFromParent();
        return;
    }
    if (mark != nullptr) return;
    engine::Label* label = engine::Label::createWithTTF(GameDataManager::message("RANK_PENDING", "pending"),
                                                        engine::kDefaultFontFile, kPendingMarkFontSize, engine::Size::ZERO,
                                                        engine::TextHAlignment::RIGHT, engine::TextVAlignment::CENTER);
    if (label == nullptr) return;
    // The player's score stands on the board only once the server has played the game again.
    fitLabelToBox(label, engine::Size(kPendingMarkWidth, kPendingMarkHeight));
    label->setTextColor(engine::Color4B(255, 160, 60, 255));
    label->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    label->setPosition(engine::Vec2(kPendingMarkRight, kPendingMarkY));
    label->setName(PENDING_MARK_NAME);
    row->addChild(label, 5);
}
