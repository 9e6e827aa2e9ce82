/*
 * Wraps the outgoing and the incoming scene while a transition runs, and draws one of them before
 * its own content. onEnter starts the incoming scene while the outgoing one is still held; finish
 * asks the Director to replace the transition, and onExit then retires the outgoing scene.
 */
#include "engine/core/TransitionScene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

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
        // The extra reference keeps the scene alive while outScene_ lets go of it; autorelease
        // gives that reference back later.
        old->retain();
        outScene_ = nullptr;
        old->autorelease();
    }
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Null after onExit, which has already cleaned up and released the old scene, so its cleanup
    // does not run twice.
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
    // With no outgoing scene there is nothing to switch from, so the incoming one is drawn from
    // the start.
    if (inSceneShown_ || !outScene_) {
        inScene_->visit(renderer, parentToWorld, parentDirty);
    } else {
        outScene_->visit(renderer, parentToWorld, parentDirty);
    }
    Scene::visit(renderer, parentToWorld, parentDirty);
}

} // namespace engine
