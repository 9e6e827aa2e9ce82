#pragma once
// Draws every frame into a picture in memory with the software rasterizer: the same draw list a
// window would show, without a display. Tests read pixels back; the viewer and screenshot runs
// save the picture as PNG. There is no input: tests inject touches through the Director.

#include "engine/platform/Backend.h"
#include "engine/resource/Image.h"

#include <string>

namespace engine {

class OffscreenBackend : public Backend {
public:
    bool open(const BackendConfig& config) override;
    void close() override;
    bool pollEvents() override;
    bool isRealTime() const override { return false; }
    const char* name() const override { return "offscreen"; }
    void drawFrame(Scene* runningScene) override;

    // The picture of the last frame drawn (pixel rows from the top).
    const Image& frame() const { return frame_; }
    // Saves the last frame as PNG (JPEG for ".jpg"); false with a log line on failure.
    bool saveFrame(const std::string& fullPath) const;
    long framesDrawn() const { return framesDrawn_; }
    // Frames from one drawn picture to the next (1, the default: every frame). Every frame's
    // draw list is still made (the scene walk, the labels' text, the textures); long headless
    // runs that need a picture only now and then save the pixel work of the others.
    void setPictureInterval(int frames) { pictureInterval_ = frames > 1 ? frames : 1; }
    // Asks pollEvents to report a quit, as a closed window would.
    void requestQuit() { quitRequested_ = true; }

private:
    BackendConfig config_;
    Image frame_;
    long framesDrawn_ = 0;
    int pictureInterval_ = 1;
    bool open_ = false;
    bool quitRequested_ = false;
};

} // namespace engine
