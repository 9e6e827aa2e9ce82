/*
 * Builds the login pop-up from its layout and turns a click into one of two ways on: a name pop-up
 * for a guest, or a login layer for Facebook. init binds both buttons to buttonCallback and adds
 * the touch listener; buttonCallback starts the closing and hands over to the next layer on the
 * running scene. The login's result comes back later through a static handler. The way chosen is
 * left in Constant::isFaceBookLogin, set before the next layer is made.
 */
#include "scene/ChooseLoginWayLayer.h"

#include "data/Constant.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "scene/InputNameLayer.h"
#include "scene/LoginPopup.h"

#include "engine/action/ActionScale.h"
#include "engine/action/ActionSequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"

namespace {
constexpr int kLoginLogicTag = 1001;
}

bool ChooseLoginWayLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Node* tree = engine::ui::LayoutLoader::createNode("ChooseLoginWayLayer.csb");
    if (tree == nullptr) return false;
    addChild(tree, 20);
    for (const char* name : {"facebookBtn", "guestBtn"}) {
        if (auto* button = engine::ui::findWidget<engine::ui::Button>(tree, name))
            button->addClickEventListener([this](engine::Ref* sender) { buttonCallback(sender); });
    }
    bgImage = engine::ui::findWidget<engine::ui::ImageView>(tree, "bg");

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch inside and outside the panel alike, so with swallowing on
    // nothing beneath the pop-up receives it.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!login_popup::touchInside(this, bgImage, touch->getLocation()))
            login_popup::close(this, 1.1f, 0.2f);
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    return true;
}

void ChooseLoginWayLayer::buttonCallback(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (button == nullptr) return;
    login_popup::close(this, 1.1f, 0.1f);
    // The next layer is added to the running scene, not to this pop-up, which is already closing
    // and would take its children with it.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running == nullptr) return;
    const std::string name = button->getName();
    if (name == "guestBtn") {
        Constant::isFaceBookLogin = false;
        button->setVisible(false);
        InputNameLayer* nameLayer = InputNameLayer::create();
        if (nameLayer == nullptr) return;
        login_popup::open(nameLayer, 1.1f);
        running->addChild(nameLayer, 10);
    } else if (name == "facebookBtn") {
        Constant::isFaceBookLogin = true;
        button->setVisible(false);
        LoginLogicLayer* logic = LoginLogicLayer::create();
        if (logic == nullptr) return;
        // The pop-up closes itself long before the login ends, so the handler touches no
        // state of this layer.
        logic->initLogic(false, &ChooseLoginWayLayer::onLoginLogicCallback);
        // Added before the login starts: create() hands the layer out autoreleased, so the scene
        // has to hold it while the login runs.
        running->addChild(logic, 10, kLoginLogicTag);
        logic->onLoginAction();
    }
}

void ChooseLoginWayLayer::onLoginLogicCallback(ENMUILOGINLOGIC result) {
    if (result != ENMUILOGINLOGIC_SUCCEED) return;
    UserDataManager::getInstance()->uploadBestScore(1, UserDataManager::getInstance()->getUserMaxIntegral());
    SceneManager::getInstance()->toRankScene();
}
