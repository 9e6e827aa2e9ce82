/*
 * Connects the host's view callbacks to the engine. Surface and frame callbacks act directly and
 * record their thread as the render thread, while touches, pause, resume, the back key and low
 * memory go through deliver(), which brings them to that thread. The first surface launches the
 * application, and frames are skipped until that launch has succeeded.
 */
#include "engine/platform/android/AndroidPlatform.h"

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"

#include <chrono>

namespace engine {

namespace {

// A steady clock never jumps when the user changes the phone's time, so differences between two
// readings are true elapsed seconds.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Called inside delivered work, so the Director's conversion is read when the touch is handled,
// not when the host reported it.
Vec2 toDesign(const SurfaceTouch& touch) {
    return Director::getInstance()->convertWindowToDesign(Vec2(touch.x, touch.y));
}

} // namespace

AndroidPlatform& AndroidPlatform::getInstance() {
    static AndroidPlatform platform;
    return platform;
}

// Work arriving on the render thread runs before this returns, ahead of anything still queued;
// from another thread it is posted and the caller does not wait.
void AndroidPlatform::deliver(std::function<void()> work) {
    if (onRenderThread()) {
        work();
        return;
    }
    MainThreadQueue::getInstance().post(std::move(work));
}

void AndroidPlatform::surfaceCreated() {
    // Stored again at every surface and frame callback, so deliver() follows the view if its
    // render thread is replaced.
    renderThread_.store(std::this_thread::get_id());
    ++surfacesCreated_;
    // A second surface means a new context: the objects of the old one died with it, and the
    // next frame makes them again.
    if (surfacesCreated_ > 1) backend_.contextLost();
    // A failed launch is not retried on later surfaces; only reset() clears the flag.
    if (!launched_ && !launchFailed_) launch();
}

void AndroidPlatform::launch() {
    Application* application = Application::getInstance();
    if (application == nullptr) {
        log("android: no application object to launch");
        launchFailed_ = true;
        return;
    }
    BackendConfig config;
    // Until the surface reports its size, frames are made for the design area.
    config.width = surfaceWidth_;
    config.height = surfaceHeight_;
    if (!backend_.open(config)) {
        launchFailed_ = true;
        return;
    }
    // The drawer is in place before the launch hook runs, and launched_ is set last, so a failure
    // on the way leaves drawFrame() idle.
    Director::getInstance()->setFrameDrawer(&backend_);
    lastFrameSeconds_ = -1;
    if (!application->applicationDidFinishLaunching()) {
        log("android: the application did not launch");
        launchFailed_ = true;
        return;
    }
    launched_ = true;
}

void AndroidPlatform::surfaceChanged(int width, int height) {
    renderThread_.store(std::this_thread::get_id());
    if (width <= 0 || height <= 0) {
        log("android: surface size %d x %d ignored", width, height);
        return;
    }
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    backend_.setSurfaceSize(width, height);
}

void AndroidPlatform::drawFrame() {
    renderThread_.store(std::this_thread::get_id());
    if (!launched_) return;
    Director* director = Director::getInstance();
    float dt = fixedStep_;
    // A positive fixed step bypasses the clock. Otherwise a negative last time marks the first
    // frame, which gets one animation interval. For example, readings of 10.00 and 10.02 give
    // about 0.02 s, while 10.00 and 10.40 exceed the 0.25 limit and give one interval.
    if (dt <= 0) {
        const double now = steadySeconds();
        dt = lastFrameSeconds_ < 0 ? static_cast<float>(director->getAnimationInterval())
                                   : static_cast<float>(now - lastFrameSeconds_);
        lastFrameSeconds_ = now;
        // A long stall (the app in the background, a debugger) must not become one giant step.
        if (dt > 0.25f || dt < 0) dt = static_cast<float>(director->getAnimationInterval());
    }
    if (beforeFrame_) beforeFrame_();
    director->mainLoop(dt);
}

void AndroidPlatform::touchBegan(const SurfaceTouch& touch) {
    deliver([touch] { Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(touch.id, toDesign(touch)); });
}

void AndroidPlatform::touchesMoved(const std::vector<SurfaceTouch>& touches) {
    // The list is copied into the work, because the host's vector may be gone by the time a queued
    // call runs.
    deliver([touches] {
        for (const SurfaceTouch& touch : touches)
            Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(touch.id, toDesign(touch));
    });
}

void AndroidPlatform::touchEnded(const SurfaceTouch& touch) {
    deliver([touch] { Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(touch.id, toDesign(touch)); });
}

void AndroidPlatform::touchesCancelled(const std::vector<SurfaceTouch>& touches) {
    deliver([touches] {
        for (const SurfaceTouch& touch : touches)
            Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(touch.id, toDesign(touch));
    });
}

void AndroidPlatform::pause() {
    deliver([this] {
        // Checked when the work runs, so a repeated pause neither cancels touches nor calls the
        // background hook twice.
        if (!launched_ || paused_) return;
        paused_ = true;
        // A finger that was down when the app left never reports its end.
        Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        Application::getInstance()->applicationDidEnterBackground();
    });
}

void AndroidPlatform::resume() {
    deliver([this] {
        if (!launched_ || !paused_) return;
        paused_ = false;
        // Makes the next frame count as a first one, so the time spent away never enters the game.
        lastFrameSeconds_ = -1;
        Application::getInstance()->applicationWillEnterForeground();
    });
}

void AndroidPlatform::backKey() {
    deliver([this] {
        if (launched_ && backKeyHandler_) backKeyHandler_();
    });
}

void AndroidPlatform::lowMemory() {
    deliver([] {
        log("android: low memory, dropping unused textures");
        TextureCache::getInstance().removeUnusedTextures();
    });
}

void AndroidPlatform::reset() {
    // A drawer that someone else installed meanwhile is left alone.
    if (Director::getInstance()->getFrameDrawer() == &backend_) Director::getInstance()->setFrameDrawer(nullptr);
    backend_.contextLost();
    backend_.close();
    surfaceWidth_ = 0;
    surfaceHeight_ = 0;
    renderThread_.store(std::thread::id());
    beforeFrame_ = nullptr;
    backKeyHandler_ = nullptr;
    fixedStep_ = 0;
    lastFrameSeconds_ = -1;
    // With the count and both launch flags cleared, the next surface counts as the first and
    // launches again.
    surfacesCreated_ = 0;
    launched_ = false;
    launchFailed_ = false;
    paused_ = false;
}

} // namespace engine
