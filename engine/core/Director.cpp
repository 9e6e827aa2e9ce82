/*
 * Drives the game one frame at a time and decides which scene is on stage. A requested scene waits
 * in nextScene_ until applyPendingScene swaps it into runningScene_, which mainLoop does before it
 * advances timers, runs posted functions and draws. dropAllScenes serves the destructor, reset and
 * the ending branch of mainLoop alike. The size setters feed the density and point conversions,
 * which read the stored sizes on each call.
 */
#include "engine/core/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/FrameDrawer.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kDefaultDesignWidth = 540.0f;
constexpr float kDefaultDesignHeight = 960.0f;
} // namespace

Director* Director::getInstance() {
    // Touch the other process-wide services first: statics are destroyed in reverse order of
    // construction, and the Director's destructor still uses them.
    static bool servicesReady = [] {
        AutoreleasePool::getInstance();
        MainThreadQueue::getInstance();
        NotificationCenter::getInstance();
        return true;
    }();
    (void)servicesReady;
    static Director director;
    return &director;
}

Director::Director() {
    restoreDefaults();
    scheduler_.scheduleUpdate(&actionManager_, Scheduler::PRIORITY_SYSTEM, false,
                              [this](float dt) { actionManager_.update(dt); });
}

// Scenes go while the scheduler, action manager and dispatcher members still exist; the pool is
// cleared last to free nodes released along the way.
Director::~Director() {
    frameDrawer_ = nullptr;
    dropAllScenes();
    actionManager_.removeAllActions();
    AutoreleasePool::getInstance().clear();
}

void Director::restoreDefaults() {
    designSize_ = Size(kDefaultDesignWidth, kDefaultDesignHeight);
    frameSize_ = designSize_;
    drawableSize_ = designSize_;
    displayStats_ = false;
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
    paused_ = false;
    ending_ = false;
    ended_ = false;
    lastDelta_ = 0.0f;
    totalFrames_ = 0;
}

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        ENGINE_ASSERT(false, "runWithScene: scene is null");
        return;
    }
    if (runningScene_ || nextScene_) {
        ENGINE_ASSERT(false, "runWithScene: a scene runs already; replacing it");
        replaceScene(scene);
        return;
    }
    nextScene_ = scene;
    applyPendingScene();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        ENGINE_ASSERT(false, "replaceScene: scene is null");
        return;
    }
    // Only stores the request, so of two calls before the next frame the later scene wins and the
    // earlier never enters.
    nextScene_ = scene;
}

void Director::applyPendingScene() {
    if (!nextScene_) return;
    // The slot is emptied before any hook runs, so a replaceScene made inside onEnter or onExit
    // survives for the next frame.
    RefPtr<Scene> next = std::move(nextScene_);
    nextScene_ = nullptr;

    if (auto* running = dynamic_cast<TransitionScene*>(runningScene_.get())) {
        // A transition ends: its own end, or an early one because another scene was asked for.
        RefPtr<TransitionScene> transition(running);
        transition->onExit();
        transition->cleanup();
        runningScene_ = transition->getInScene();
        // Without this return the incoming scene would be exited and then entered a second time.
        if (next == runningScene_) return; // already on stage and finished entering
    }

    auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());
    if (runningScene_) {
        if (nextTransition != nullptr) {
            // The transition receives the old scene still on stage; no exit hooks are called on it
            // here.
            nextTransition->setOutScene(runningScene_.get());
        } else {
            runningScene_->onExitTransitionDidStart();
            runningScene_->onExit();
            runningScene_->cleanup();
        }
    }
    // Set before onEnter, so getRunningScene already answers with the new scene inside that hook.
    runningScene_ = next;
    next->onEnter();
    if (nextTransition == nullptr) next->onEnterTransitionDidFinish();
}

void Director::dropAllScenes() {
    nextScene_ = nullptr;
    RefPtr<Scene> running = std::move(runningScene_);
    // Both members are empty before the exit hooks run, so those hooks see no running scene.
    runningScene_ = nullptr;
    if (!running) return;
    if (auto* transition = dynamic_cast<TransitionScene*>(running.get())) {
        // Settle the fade first, so that both of its scenes leave the stage properly.
        RefPtr<TransitionScene> keep(transition);
        transition->onExit();
        transition->cleanup();
        running = transition->getInScene();
    }
    if (running->isRunning()) {
        running->onExitTransitionDidStart();
        running->onExit();
    }
    running->cleanup();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy /*policy*/) {
    if (width <= 0.0f || height <= 0.0f) {
        ENGINE_ASSERT(false, "design resolution must be positive");
        return;
    }
    designSize_ = Size(width, height);
}

void Director::setFrameSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        ENGINE_ASSERT(false, "window size must be positive");
        return;
    }
    frameSize_ = Size(width, height);
    // Overwrites any earlier drawable size, so setDrawableSize has to follow each call of this.
    drawableSize_ = frameSize_;
}

void Director::setDrawableSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) return; // a minimised window keeps the last density
    drawableSize_ = Size(width, height);
}

float Director::getPixelDensity() const {
    constexpr float kMostDensity = 4.0f;
    if (designSize_.width <= 0.0f || designSize_.height <= 0.0f) return 1.0f;
    // With a 540 x 960 design and 1080 x 1440 drawn pixels the stretches are 2 and 1.5, giving 2;
    // a stretch of 5 would be cut to 4.
    const float stretch = std::max(drawableSize_.width / designSize_.width, drawableSize_.height / designSize_.height);
    return std::clamp(stretch, 1.0f, kMostDensity);
}

// In a 1080 x 1920 window with a 540 x 960 design, (270, 480) becomes x 135 and 240 from the top,
// so y is 720.
Vec2 Director::convertWindowToDesign(const Vec2& windowPoint) const {
    const float x = windowPoint.x * designSize_.width / frameSize_.width;
    const float yFromTop = windowPoint.y * designSize_.height / frameSize_.height;
    return Vec2(x, designSize_.height - yFromTop);
}

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0.0) {
        ENGINE_ASSERT(false, "frame interval must be positive");
        return;
    }
    animationInterval_ = seconds;
}

void Director::mainLoop(float dt) {
    if (ended_) return;
    // Tested before animating_, so end() takes effect even while animation is stopped.
    if (ending_) {
        ended_ = true;
        dropAllScenes();
        MainThreadQueue::getInstance().clear();
        AutoreleasePool::getInstance().clear();
        return;
    }
    // A pending scene stays pending here, and lastDelta_ and totalFrames_ keep their values.
    if (!animating_) {
        MainThreadQueue::getInstance().drain();
        AutoreleasePool::getInstance().clear();
        return;
    }
    applyPendingScene();
    lastDelta_ = dt;
    if (!paused_) scheduler_.update(dt);
    MainThreadQueue::getInstance().drain();
    if (frameDrawer_ != nullptr) frameDrawer_->drawFrame(runningScene_.get());
    ++totalFrames_;
    // Comes after drawing, so nodes removed during the frame stay valid until it is over.
    AutoreleasePool::getInstance().clear();
}

void Director::performFunctionInMainThread(std::function<void()> function) {
    MainThreadQueue::getInstance().post(std::move(function));
}

void Director::reset() {
    frameDrawer_ = nullptr;
    // Touches are cancelled while listeners are still registered and their scene is on stage; both
    // go further down.
    eventDispatcher_.cancelAllTouches();
    dropAllScenes();
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    eventDispatcher_.removeAllEventListeners();
    eventDispatcher_.setEnabled(true);
    NotificationCenter::getInstance()->removeAllObservers();
    MainThreadQueue::getInstance().clear();
    AutoreleasePool::getInstance().clear();
    // Also clears ending_ and ended_, so mainLoop runs frames again after an earlier end().
    restoreDefaults();
}

} // namespace engine
