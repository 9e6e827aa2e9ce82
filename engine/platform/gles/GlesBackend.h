#pragma once
// The backend for a surface whose OpenGL ES 2 context someone else made current: the phone's GL
// view (its render thread calls in with the context current), or a test's headless context. It
// draws each frame with GlesRenderer and, while open, draws render textures with it too. It has
// no events of its own: touches and the lifecycle reach the Director from the host's calls.
//
// Usage, on the thread the context is current on:
//     GlesBackend gles;
//     gles.open(config);                  // config.width/height: the surface in pixels
//     gles.setSurfaceSize(w, h);          // when the surface changes
//     director->mainLoop(...);            // each frame ends in drawFrame
//     gles.contextLost();                 // the context went; the next frame makes all anew
//     gles.close();                       // with the context current, or after contextLost
//
// Main thread only.

#include "engine/platform/Backend.h"
#include "engine/platform/gles/GlesRenderer.h"
#include "engine/resource/Image.h"

#include <memory>

namespace engine {

class GlesBackend : public Backend {
public:
    GlesBackend() = default;
    ~GlesBackend() override;
    GlesBackend(const GlesBackend&) = delete;
    GlesBackend& operator=(const GlesBackend&) = delete;

    // Takes the surface size (the design size when 0) and tells the Director; makes no GL call.
    bool open(const BackendConfig& config) override;
    // Deletes the GL objects (the context must be current, unless contextLost came since).
    void close() override;
    bool pollEvents() override { return gles_ != nullptr; }
    // The host paces the frames.
    bool isRealTime() const override { return true; }
    const char* name() const override { return "gles"; }
    void drawFrame(Scene* runningScene) override;

    // The surface changed size (pixels); the Director hears of it too.
    void setSurfaceSize(int width, int height);
    void contextLost();

    // What the surface shows now (RGBA rows from the top); empty while closed.
    Image readPixels() const;
    // The renderer while open, else null.
    GlesRenderer* gles() const { return gles_.get(); }

private:
    BackendConfig config_;
    std::unique_ptr<GlesRenderer> gles_;
};

} // namespace engine
