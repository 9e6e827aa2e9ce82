/*
 * Claims touches for the barrier and passes them to optional handlers. init registers a listener
 * with no target, so a new barrier blocks without further set-up; a later setCallback supplies the
 * target and the handler for ended touches.
 */
#include "scene/BarrierLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"

namespace {
// The fixed priority the barrier asks for. Its listener keeps its scene-graph place, so a
// barrier higher in the scene is asked first; the request is kept for what callers expect.
constexpr int kRequestedFixedPriority = 128;
} // namespace

bool BarrierLayer::init() {
    if (!engine::Layer::init()) return false;
    setCallback(nullptr, TouchHandler());
    beganCallback = nullptr;
    movedCallback = nullptr;
    return true;
}

void BarrierLayer::setCallback(void* newTarget, TouchHandler ended) {
    target = newTarget;
    endedCallback = std::move(ended);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The listeners call the layer's methods, which read the target and handlers at the time of
    // the touch, so listeners registered earlier follow a later setCallback too.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    dispatcher->setPriority(listener, kRequestedFixedPriority);
}

bool BarrierLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // Without a target the handler stays unused, even if one is set. The touch is claimed either
    // way.
    if (target != nullptr && beganCallback) beganCallback(touch, event);
    return true;
}

void BarrierLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (target != nullptr && movedCallback) movedCallback(touch, event);
}

void BarrierLayer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (target != nullptr && endedCallback) endedCallback(touch, event);
}
