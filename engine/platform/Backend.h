#pragma once
// The one small interface every platform backend implements: a window with input (sdl), a
// picture in memory (offscreen: tests and screenshots without a display), or nothing at all
// (null). A backend is the Director's frame drawer: at the end of each frame it draws the running
// scene and shows the result. The runner (Runner.h) drives the frames.
//
// Main thread only.

#include "engine/core/FrameDrawer.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

struct BackendConfig {
    std::string title = "Brick Shooter";
    // The design area the window or picture is sized for (the Director's design size is what
    // gets drawn).
    Size designSize = Size(540, 960);
    // Pixel size of the offscreen picture, or of the window's client area; 0 means the design
    // size (a window is shrunk further when the screen is smaller).
    int width = 0;
    int height = 0;
    bool vsync = true;
    // A window resized by the user snaps back to the design area's shape, so the exact-fit
    // stretch never distorts the picture.
    bool keepDesignAspect = false;
    // What shows where nothing is drawn.
    Color4B clearColor = Color4B(0, 0, 0, 255);
};

class Backend : public FrameDrawer {
public:
    ~Backend() override = default;

    // Makes the window or surface and tells the Director its frame size. False, with a log
    // line, when that is impossible (no display, for example).
    virtual bool open(const BackendConfig& config) = 0;
    virtual void close() = 0;
    // Handles what happened since the last call: input becomes touches in design points, focus
    // changes reach the application's background and foreground hooks. False once the user
    // asked to quit.
    virtual bool pollEvents() = 0;
    // Whether frames follow the wall clock (a window) or a fixed step (everything else).
    virtual bool isRealTime() const = 0;
    virtual const char* name() const = 0;

    // The draw list of the last frame.
    const Renderer& renderer() const { return renderer_; }

protected:
    // Starts the frame's draw list for a target of the pixel size and visits the scene into it.
    // The design area is the Director's (the game sets it at launch, after the window opened);
    // fallbackDesignSize serves until it is set.
    void collectFrame(Scene* runningScene, int targetWidth, int targetHeight, const Size& fallbackDesignSize);

    Renderer renderer_;
};

} // namespace engine
