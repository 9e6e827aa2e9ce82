#pragma once
// The desktop window: an SDL2 window showing the design area stretched over its client area
// (exact fit), drawn with SDL_RenderGeometry, with vsync. The window opens at the design size,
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

#include <functional>
#include <memory>

namespace engine {

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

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

    // Receives every key press (the SDL key code) that no text field takes, for keyboard
    // controls of the game; key repeats are not passed on. Null removes it.
    using KeyHandler = std::function<void(int keyCode)>;
    void setKeyHandler(KeyHandler handler);

    // The window size of the design area's shape closest to a size the user dragged: the
    // dimension that changed more leads.
    static void fitToAspect(int previousWidth, int previousHeight, const Size& design, int* width, int* height);

    // Reads back what was last presented (RGBA rows from the top); empty when unsupported.
    std::vector<uint8_t> readPixels(int* width, int* height) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine
