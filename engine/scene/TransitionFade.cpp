#include "engine/scene/TransitionFade.h"

#include <climits>

#include "engine/action/ActionCallFunc.h"
#include "engine/action/ActionFade.h"
#include "engine/action/ActionSequence.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/LayerColor.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (inScene == nullptr) {
        ENGINE_ASSERT(false, "a transition needs the scene to go to");
        return false;
    }
    if (!Scene::init()) return false;
    duration_ = duration;
    inScene_ = inScene;
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    inSceneShown_ = false;
    if (outScene_) outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    // The old scene goes completely before the new one hears that it has arrived.
    if (outScene_) {
        if (outScene_->isRunning()) outScene_->onExit();
        outScene_->cleanup();
        // Freed at the end of the frame, like any node taken off the stage.
        Scene* old = outScene_.get();
        old->retain();
        outScene_ = nullptr;
        old->autorelease();
    }
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (outScene_) {
        outScene_->cleanup();
        outScene_ = nullptr;
    }
}

void TransitionScene::finish() {
    showInScene();
    Director::getInstance()->replaceScene(inScene_.get());
}

void TransitionScene::showInScene() {
    inSceneShown_ = true;
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentToWorld,
                            bool parentDirty) {
    if (inSceneShown_ || !outScene_) {
        inScene_->visit(renderer, parentToWorld, parentDirty);
    } else {
        outScene_->visit(renderer, parentToWorld, parentDirty);
    }
    Scene::visit(renderer, parentToWorld, parentDirty);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!initWithDuration(duration, scene)) return false;
    color_ = color;
    fadeLayer_ = LayerColor::create(Color4B(color, 0));
    if (fadeLayer_ == nullptr) return false;
    addChild(fadeLayer_, INT_MAX);
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    fadeLayer_->setOpacity(0);
    const float half = duration_ / 2.0f;
    fadeLayer_->runAction(Sequence::create(FadeIn::create(half),
                                           CallFunc::create([this] { showInScene(); }),
                                           FadeOut::create(half),
                                           CallFunc::create([this] { finish(); }), nullptr));
}

} // namespace engine
