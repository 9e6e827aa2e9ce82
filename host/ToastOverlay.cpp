/*
 * Builds a toast as a node holding a band and a label, and shows it through the running scene. The
 * size follows the wrapped text, and an action sequence started during initialisation waits, fades
 * and removes the node. The fixed tag is what lets a new toast find and replace the one before it.
 */
#include "host/ToastOverlay.h"

#include "host/AdvertScreen.h"

#include "engine/action/ActionFade.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionSequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/scene/CreateNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

#include <algorithm>

ToastOverlay* ToastOverlay::create(const std::string& text) {
    return engine::createNodeWith<ToastOverlay>([&](ToastOverlay& toast) { return toast.initWithText(text); });
}

bool ToastOverlay::initWithText(const std::string& text) {
    if (!engine::Node::init()) return false;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const float width = screen.width * 0.8f;
    text_ = text;
    // Opacity set on this node reaches its children only with cascading on, and the fade-out below
    // depends on that.
    setCascadeOpacityEnabled(true);
    // Centres the toast: on a screen 1000 wide the toast is 800 wide and starts at x 100.
    setPosition(engine::Vec2((screen.width - width) / 2, screen.height * 0.18f));
    engine::Label* label = engine::Label::createWithTTF(text, AdvertScreen::FONT, 24,
                                                        engine::Size(width - 24, 0),
                                                        engine::TextHAlignment::CENTER);
    // The band grows with the text but is never lower than 64: a label 30 high gives 64, one 60
    // high gives 84. Without a label the band is still shown.
    const float height = label != nullptr ? std::max(64.0f, label->getContentSize().height + 24) : 64.0f;
    setContentSize(engine::Size(width, height));
    auto* band = engine::LayerColor::create(engine::Color4B(16, 16, 16, 210), width, height);
    band->setCascadeOpacityEnabled(true);
    addChild(band);
    if (label != nullptr) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(engine::Vec2(width / 2, height / 2));
        addChild(label);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(SHOW_SECONDS),
                                       engine::FadeOut::create(FADE_SECONDS), engine::RemoveSelf::create()));
    return true;
}

bool ToastOverlay::showOnRunningScene(const std::string& text) {
    engine::log("toast: %s", text.c_str());
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return false;
    // The old toast goes before the new one is made, so it is gone even if create fails.
    scene->removeChildByTag(TAG);
    ToastOverlay* toast = create(text);
    if (toast == nullptr) return false;
    scene->addChild(toast, Z_ORDER, TAG);
    return true;
}
