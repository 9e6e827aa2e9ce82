#pragma once
// The engine on the phone: what the host's GL view calls. The view runs a render thread with
// a GL context; on it the host reports the surface (created, changed) and asks for each frame.
// Touches, pause and resume, the back key and low memory come from the host's UI thread or
// from the render thread.
//
// Threads: the render thread is the engine's main thread. surfaceCreated, surfaceChanged and
// drawFrame must come on it, and each makes the calling thread the main thread (a new view
// brings a new render thread). Every other call, made on another thread, is posted to the
// Director's main-thread queue and runs at the start of the next frame's drawing, in the order
// the calls came; made on the render thread, it runs at once.
//
// Life: the first surfaceCreated launches the application object (Application::getInstance(),
// made when the library was loaded); a later one means the old GL context was lost with every
// GL object, which the GL ES backend makes anew in the new one. pause() runs the application's
// background hook (which stops the frame loop and the music), resume() its foreground hook.
// Frames are drawn with OpenGL ES 2 (engine/platform/gles) into the context the view made.
//
// Positions are surface pixels with y down from the top; the Director maps them onto the
// design area with its exact-fit policy.

#include "engine/platform/gles/GlesBackend.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace engine {

struct SurfaceTouch {
    int id = 0;
    float x = 0;
    float y = 0;
};

class AndroidPlatform {
public:
    static AndroidPlatform& getInstance();

    // --- Set-up (before the first surface) --------------------------------------------------
    // Frames step this many seconds each instead of the time measured between them (tests
    // and recordings, so a game plays the same however fast the frames come); 0 measures.
    void setFixedFrameStep(float seconds) { fixedStep_ = seconds > 0 ? seconds : 0; }
    // Runs before each frame's Director loop, on the render thread (a frame clock's step).
    void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
    // What the back key does; without one it does nothing.
    void setBackKeyHandler(std::function<void()> handler) { backKeyHandler_ = std::move(handler); }

    // --- Render thread ------------------------------------------------------------------------
    void surfaceCreated();
    void surfaceChanged(int width, int height);
    void drawFrame();

    // --- Any thread ---------------------------------------------------------------------------
    void touchBegan(const SurfaceTouch& touch);
    void touchesMoved(const std::vector<SurfaceTouch>& touches);
    void touchEnded(const SurfaceTouch& touch);
    void touchesCancelled(const std::vector<SurfaceTouch>& touches);
    void pause();
    void resume();
    void backKey();
    // Drops the textures nothing holds (the atlases' stay: their frames hold them).
    void lowMemory();

    bool isLaunched() const { return launched_; }
    bool isPaused() const { return paused_; }
    // Surfaces created so far: 1 after the first, one more per lost context.
    int surfacesCreated() const { return surfacesCreated_; }
    // The frames' drawer (its draw list of the last frame, the surface's pixels).
    GlesBackend& backend() { return backend_; }

    // Back to the state before the first surface (tests): the Director's drawer is removed, the
    // GL objects forgotten (their context may be gone) and the set-up cleared; the application
    // is not told.
    void reset();

private:
    AndroidPlatform() = default;
    bool onRenderThread() const { return renderThread_.load() == std::this_thread::get_id(); }
    // Runs the work now on the render thread, else posts it to the main-thread queue.
    void deliver(std::function<void()> work);
    void launch();

    GlesBackend backend_;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    std::atomic<std::thread::id> renderThread_{};
    std::function<void()> beforeFrame_;
    std::function<void()> backKeyHandler_;
    float fixedStep_ = 0;
    double lastFrameSeconds_ = -1;
    int surfacesCreated_ = 0;
    bool launched_ = false;
    bool launchFailed_ = false;
    bool paused_ = false;
};

} // namespace engine
