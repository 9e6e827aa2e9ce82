#pragma once
// The desktop window: an SDL2 window showing the design area stretched over its client area
// (exact fit), with vsync. On a hardware renderer the frames are drawn with SDL_RenderGeometry;
// without one (SDL's software renderer is all there is), our rasteriser draws them, as the
// offscreen backend does, and one copy of a streaming texture shows them: SDL's software geometry
// drawing samples large stretched quads wrongly and is several times slower. The choice is logged
// once when the window opens. The window opens at the design size,
// or smaller to fit the screen; it may be resized, and on HiDPI screens it draws at the screen's
// full pixel density.
//
// Input: the left mouse button and touch fingers become touches in design points; the wheel
// becomes the engine's wheel event; typed text, Backspace and Return go to the text-field router
// while a field has the keyboard. Losing focus or being minimised calls the application's
// background hook, getting focus back or being restored its foreground hook (once each way).
// Other key presses go to the key handler. With keepDesignAspect, a resized window snaps to the
// design area's shape. Closing the window ends the run.

#include "engine/platform/Backend.h"

#include "engine/resource/Image.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Whether there is a display to open a window on: one named by DISPLAY or WAYLAND_DISPLAY,
    // or a video driver chosen by SDL_VIDEODRIVER. Without one, SDL may still "open" a window on
    // a driver nobody sees (the console's), and a program would wait for a close that never
    // comes: callers say so and end, or draw offscreen.
    static bool hasDisplay();

    bool open(const BackendConfig& config) override;
    void close() override;
    bool pollEvents() override;
    bool isRealTime() const override { return true; }
    const char* name() const override { return "sdl"; }
    void drawFrame(Scene* runningScene) override;

    // The client area in window units, and the pixels drawn (more on HiDPI screens).
    Size windowSize() const;
    Size drawablePixelSize() const;
    bool isInBackground() const;
    // The SDL renderer in use ("opengl", "software", ...); empty while closed.
    const char* rendererName() const;

    // Whether frames are drawn by our rasteriser (no hardware renderer) rather than by SDL's.
    bool drawsWithOwnRasterizer() const;

    // With read back on, every frame is read from the renderer just before it is shown (the only
    // moment an OpenGL window's picture is defined) and kept for readPixels. For tests: it costs
    // a read per frame.
    void setReadBack(bool readBack);

    // Receives every key press (the SDL key code) that no text field takes, for keyboard
    // controls of the game; key repeats are not passed on. Null removes it.
    using KeyHandler = std::function<void(int keyCode)>;
    void setKeyHandler(KeyHandler handler);

    // The window size of the design area's shape closest to a size the user dragged: the
    // dimension that changed more leads.
    static void fitToAspect(int previousWidth, int previousHeight, const Size& design, int* width, int* height);

    // The last frame (RGBA rows from the top) as kept by read back, or else what the renderer
    // holds now; empty when unsupported.
    std::vector<uint8_t> readPixels(int* width, int* height) const;

private:
    void drawWithRenderer(int width, int height);
    void drawWithOwnRasterizer(int width, int height);
    Image readRendererPixels() const;

    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine
