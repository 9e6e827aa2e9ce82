/*
 * Runs a login attempt from the connecting panel to a result for the owner. onLoginAction puts up
 * the panel, starts a timeout and calls Facebook; the attempt then ends through a server answer, a
 * Facebook failure or the timeout, and report hands the outcome to the callback. A non-null
 * connectingPanel marks an attempt still waiting, and popTipLayer clears it when it swaps that
 * panel for a tip. Notifications arrive only while the layer is registered as an observer, between
 * onEnter and onExit, so it must be on the stage, with its callback set, before the login starts.
 */
#include "scene/LoginLogicLayer.h"
#include "scene/TextFit.h"
#include "manager/GameDataManager.h"

#include "platform/FacebookMgr.h"
#include "platform/NativeUtils.h"
#include "scene/LoadingLabel.h"
#include "scene/LoginPopup.h"
#include "tavosns/SNSManager.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionScale.h"
#include "engine/action/ActionSequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/render/DefaultFont.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kPanelWidth = 512.0f;
constexpr float kPanelHeight = 256.0f;
// Space kept between a tip's text and the edges of its panel.
constexpr float kTextMargin = 40.0f;
// The Facebook event that means the login was given up.
constexpr int kFacebookLoginCancelled = 13;
// A login that neither Facebook nor the server has answered by then has failed: the panel
// must not swallow every touch for ever.
constexpr float kConnectingTimeoutSeconds = 60.0f;
// Names the scheduled timeout, so that the handlers of an answer or a failure can cancel that one
// timer.
constexpr const char* kConnectingTimeoutKey = "login_connecting_timeout";

// The tip that tells the player why the server refused the login.
std::string refusalTip(int errCode) {
    // Codes without a text of their own, new ones included, fall through to the general failure
    // message.
    if (errCode == CSNSManager::ERR_ANOTHER_DEVICE) return "This account is used\n\non another phone";
    if (errCode == CSNSManager::ERR_STORE_FAILED || errCode == CSNSManager::ERR_TRY_LATER) return "Server busy\n\nPlease try later";
    return GameDataManager::message("CONNECT_FAILED", "Connected Fail");
}

} // namespace

bool LoginLogicLayer::init() {
    if (!engine::Layer::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // tipPanel stays null until the first tip, so during the connecting phase a touch is
        // swallowed but can't close the layer.
        if (tipPanel != nullptr && !login_popup::touchInside(this, tipPanel, touch->getLocation())) {
            runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f),
                                               engine::ScaleTo::create(0.1f, 0.1f),
                                               engine::RemoveSelf::create()));
        }
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    return true;
}

LoginLogicLayer::~LoginLogicLayer() {
    // Never left behind in the client's list, whatever way the layer went.
    if (observing) CSNSManager::GetInstance()->DelNetworkObserver(this);
}

void LoginLogicLayer::onEnter() {
    engine::Layer::onEnter();
    // The observing flag keeps registration and removal paired: a second onEnter adds no
    // duplicate, and a layer put back on the stage after onExit registers again.
    if (!observing) {
        CSNSManager::GetInstance()->AddNetworkObserver(this);
        observing = true;
    }
}

void LoginLogicLayer::onExit() {
    if (observing) {
        CSNSManager::GetInstance()->DelNetworkObserver(this);
        observing = false;
    }
    engine::Layer::onExit();
}

// Call this before onLoginAction, because report does nothing without a callback. A later call
// replaces the earlier callback.
void LoginLogicLayer::initLogic(bool flag, std::function<void(ENMUILOGINLOGIC)> callback) {
    keptFlag = flag;
    resultCallback = std::move(callback);
}

void LoginLogicLayer::onLoginAction() {
    // Tested before the panel and the timer exist, so this early return has nothing to undo.
    if (NativeUtils::checkNet() == 0) {
        popTipLayer(GameDataManager::message("NET_CHECK", "Please Check\n\nYour NetWork"));
        return;
    }
    CSNSManager::GetInstance()->setIsAutoLogin(false);
    // The panel and the timer are set up before Login, so even an answer delivered from inside
    // that call finds a panel to close and a timer to cancel.
    showConnectingLayer();
    scheduleOnce(
        [this](float) {
            // A null panel means the attempt has already ended and its result is out, so the
            // timeout must not report a second one.
            if (connectingPanel == nullptr) return;
            engine::log("LoginLogicLayer: no answer to the login; given up");
            popTipLayer(GameDataManager::message("CONNECT_FAILED", "Connected Fail"));
            report(ENMUILOGINLOGIC_FAIL);
        },
        kConnectingTimeoutSeconds, kConnectingTimeoutKey);
    FacebookMgr::GetInstance()->Login();
}

// The text may be null, as when a label's font could not be loaded: the panel is still built,
// added and returned, because callers use the result at once.
engine::Node* LoginLogicLayer::makePanel(int tag, engine::Node* text) {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // The colour has alpha 0, so the layer only gives the panel its size and the sprite supplies
    // the visible background.
    auto* panel = engine::LayerColor::create(engine::Color4B(255, 255, 255, 0), kPanelWidth, kPanelHeight);
    // The panel must honour its anchor for the middle anchor below to centre it on the position.
    panel->setIgnoreAnchorPointForPosition(false);
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f));
    const engine::Vec2 centre(kPanelWidth / 2.0f, kPanelHeight / 2.0f);
    if (auto* picture = engine::Sprite::createWithSpriteFrameName("popwindowbg.png")) {
        picture->setPosition(centre);
        panel->addChild(picture, 0);
    }
    if (text != nullptr) {
        text->setPosition(centre);
        panel->addChild(text, 1);
    }
    addChild(panel, 10, tag);
    return panel;
}

void LoginLogicLayer::showConnectingLayer() {
    LoadingLabel* label = LoadingLabel::createWithTTF(GameDataManager::message("CONNECTING", "connecting"), engine::kDefaultFontFile, 40.0f, engine::Size::ZERO,
                                                      engine::TextHAlignment::CENTER,
                                                      engine::TextVAlignment::CENTER);
    if (label != nullptr) label->setColor(engine::Color3B::BLACK);
    connectingPanel = makePanel(CONNECTING_PANEL_TAG, label);
}

// The two animations are timed to meet. The connecting panel waits 0.5 s, swells and shrinks, and
// is gone at 0.7 s; the tip appears at 0.5 s, peaks at 1.2 and settles at full size at 0.7 s.
void LoginLogicLayer::popTipLayer(const std::string& text) {
    if (connectingPanel != nullptr) {
        connectingPanel->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.1f, 1.2f),
            engine::ScaleTo::create(0.1f, 0.1f), engine::RemoveSelf::create()));
        // From now on it counts as gone: a second tip leaves it alone.
        connectingPanel = nullptr;
    }
    engine::Label* label = engine::Label::createWithTTF(text, engine::kDefaultFontFile, 40.0f, engine::Size::ZERO,
                                                        engine::TextHAlignment::CENTER,
                                                        engine::TextVAlignment::CENTER);
    if (label != nullptr) {
        label->setColor(engine::Color3B::BLACK);
        // The margin comes off both sides, which leaves the text a box of 432 x 176 in the 512 x
        // 256 panel.
        fitLabelToBox(label, engine::Size(kPanelWidth - 2 * kTextMargin, kPanelHeight - 2 * kTextMargin));
    }
    tipPanel = makePanel(TIP_PANEL_TAG, label);
    tipPanel->setScale(0.1f);
    tipPanel->setVisible(false);
    tipPanel->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create(),
                                                 engine::ScaleTo::create(0.1f, 1.2f),
                                                 engine::ScaleTo::create(0.1f, 1.0f)));
}

void LoginLogicLayer::OnNetworkNotify(int action, STNotifyState state) {
    // Every answer closes the connecting panel: a failure with the tip that says why (the
    // tip also lets a touch close the layer), a success by removing it.
    if (action == RA_FACEBOOK_EVENT) {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // For error -1 the tip is raised here, and only while the running scene has a direct child
        // with this layer's tag. OnNotify adds its own tip only for a cancellation with another
        // error value, so one event never raises two.
        if (state.errCode == -1 && running != nullptr && running->getChildByTag(TAG) != nullptr)
            popTipLayer(GameDataManager::message("CONNECT_FAILED", "Connected Fail"));
        OnNotify(state.event, state.errCode);
    } else if (action == RA_LOGIN_EMAIL || action == RA_LOGIN_BIND_FB) {
        // Cancelled for success and refusal alike, so the timeout can't report a failure after the
        // server has answered.
        unschedule(kConnectingTimeoutKey);
        if (state.errCode == 0) {
            if (connectingPanel != nullptr) {
                connectingPanel->removeFromParent();
                connectingPanel = nullptr;
            }
            // Reported last, once the panel is gone and the pointer cleared, because the callback
            // may remove this layer.
            report(ENMUILOGINLOGIC_SUCCEED);
            return;
        }
        popTipLayer(refusalTip(state.errCode));
        report(ENMUILOGINLOGIC_FAIL);
    }
}

void LoginLogicLayer::OnNotify(int event, int error) {
    // Other Facebook events, such as one with error 0, leave the panel and the timer running,
    // since the server's answer is still to come.
    if (error != -1 && event != kFacebookLoginCancelled) return;
    unschedule(kConnectingTimeoutKey);
    // A login given up on the Facebook side ends like any failure: the panel closes.
    if (error != -1) popTipLayer("Login Cancelled");
    report(ENMUILOGINLOGIC_FAIL);
}

void LoginLogicLayer::report(ENMUILOGINLOGIC result) {
    if (!resultCallback) return;
    // The owner may remove this layer from inside its callback: keep it alive until done.
    engine::RefPtr<LoginLogicLayer> keep(this);
    // Calling a copy keeps the running function alive even if the callback sets a new one through
    // initLogic.
    auto callback = resultCallback;
    callback(result);
}
