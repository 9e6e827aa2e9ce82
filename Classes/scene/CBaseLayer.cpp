/*
 * Supplies a layer with plain behaviour: touch handlers that claim a touch and then ignore it, and
 * view hooks that only log. Blocking touches is separate and starts once openSwallowTouches has
 * run.
 */
#include "scene/CBaseLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"

CBaseLayer::~CBaseLayer() = default;

bool CBaseLayer::init() { return engine::Layer::init(); }

bool CBaseLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void CBaseLayer::onTouchMoved(engine::Touch*, engine::Event*) {}

void CBaseLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void CBaseLayer::onTouchCancelled(engine::Touch*, engine::Event*) {}

void CBaseLayer::ShowUI() { engine::log("CBaseLayer::ShowUI()"); }

void CBaseLayer::UpdateView() { engine::log("CBaseLayer::UpdateView()"); }

void CBaseLayer::openSwallowTouches() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The lambda answers by itself and does not call this class's onTouchBegan. Returning true
    // matters: a touch is swallowed only when it is claimed.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) {
        engine::log("CBaseLayer ontouch");
        return true;
    };
    listener->setSwallowTouches(true);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

int CBaseLayer::getClassIndex() { return classIndex; }

void CBaseLayer::setClassIndex(int index) { classIndex = index; }
