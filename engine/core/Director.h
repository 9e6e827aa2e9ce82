#pragma once
// The Director runs the frames and owns the running scene, the scheduler, the action manager
// and the event dispatcher.
//
// One frame, mainLoop(dt): switch to a pending scene; run the scheduler (the action manager
// first, then node updates and timers) unless paused; run what other threads posted to the
// main-thread queue; call the frame drawer; drain the autorelease pool. The window backend
// calls mainLoop in real time; tests call it with a fixed dt.
// Coordinates are design points; the design area is stretched to the window (exact fit).
// Main thread only, except performFunctionInMainThread.

#include <cstdint>
#include <functional>

#include "engine/core/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/core/EventDispatcher.h"

namespace engine {

class FrameDrawer;
class Scene;

enum class ResolutionPolicy {
    // The design area fills the whole window, without borders and without keeping the aspect.
    EXACT_FIT,
};

class Director {
public:
    static Director* getInstance();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- Scenes ---------------------------------------------------------------------------
    // Makes the scene the running scene at once (it enters the stage now). When a scene is
    // running already this acts as replaceScene.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the start of the next frame; a TransitionFade passed here
    // runs the fade first. The old scene leaves the stage, is cleaned up and released.
    void replaceScene(Scene* scene);
    // The running scene: the transition while one runs; nullptr before the first scene.
    Scene* getRunningScene() const { return runningScene_.get(); }

    // --- Display --------------------------------------------------------------------------
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    // The design area (exact fit shows all of it, from the origin).
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getWinSize() const { return designSize_; }
    // The window in pixels, set by the window backend. Its drawable area is taken to be the
    // same size until setDrawableSize says otherwise.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    // The pixels a frame is drawn into, when they are finer than the window's coordinates (a
    // HiDPI window reports its size in points of the desktop and draws at twice that).
    void setDrawableSize(float width, float height);
    Size getDrawableSize() const { return drawableSize_; }
    // Drawn pixels per design point: the larger of the two axes' stretch, kept between 1 and 4
    // (a window smaller than the design area still draws text at one pixel per point). Labels
    // render their text at this density, so text on a scaled-up window stays sharp.
    float getPixelDensity() const;
    // A window point (pixels, y down from the top) to design points (y up from the bottom).
    Vec2 convertWindowToDesign(const Vec2& windowPoint) const;
    // The statistics overlay flag (the rendering layer may draw it).
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }

    // --- Frames ---------------------------------------------------------------------------
    // Seconds per frame the window backend aims for.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // While stopped, mainLoop only runs the main-thread queue and drains the pool.
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    // While paused, frames draw but the scheduler and actions do not run.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    void mainLoop(float dt);
    // The dt of the last frame that ran.
    float getDeltaTime() const { return lastDelta_; }
    uint64_t getTotalFrames() const { return totalFrames_; }

    // Ends the game: the next frame takes the running scene off the stage and frees it, and
    // later frames do nothing.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    // Back to the state of a fresh start, for tests: every scene leaves the stage and is
    // freed, timers, actions, listeners, observers, queued functions and touches go, and the
    // settings return to their defaults (540 x 960, 1/60 s, animating, not paused).
    void reset();

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actionManager_; }
    EventDispatcher* getEventDispatcher() { return &eventDispatcher_; }

    // Queues the function for the next frame on the main thread; safe from any thread.
    void performFunctionInMainThread(std::function<void()> function);

    // The drawer is not owned; set nullptr before it dies.
    void setFrameDrawer(FrameDrawer* drawer) { frameDrawer_ = drawer; }
    FrameDrawer* getFrameDrawer() const { return frameDrawer_; }

private:
    Director();
    void applyPendingScene();
    void dropAllScenes();
    void restoreDefaults();

    // Declared first so that they outlive every node, which unhooks itself from them.
    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    FrameDrawer* frameDrawer_ = nullptr;

    Size designSize_;
    Size frameSize_;
    Size drawableSize_;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool paused_ = false;
    bool ending_ = false;
    bool ended_ = false;
    float lastDelta_ = 0.0f;
    uint64_t totalFrames_ = 0;
};

} // namespace engine
