#pragma once
// The phone's backend: frames drawn onto the GL surface of the host's GL view through a
// surface painter. The host drives it (AndroidPlatform.h): it has no events of its own to poll,
// and its frames follow the view's render loop in real time.

#include "engine/platform/Backend.h"
#include "engine/platform/android/SurfacePainter.h"

#include <memory>

namespace engine {

class AndroidBackend : public Backend {
public:
    bool open(const BackendConfig& config) override;
    void close() override { open_ = false; }
    bool pollEvents() override { return open_; }
    bool isRealTime() const override { return true; }
    const char* name() const override { return "android"; }
    void drawFrame(Scene* runningScene) override;

    // The surface's size in pixels (the Director's frame size follows it).
    void setSurfaceSize(int width, int height);
    int surfaceWidth() const { return width_; }
    int surfaceHeight() const { return height_; }

    // Owned; null paints nothing (the draw list is still made).
    void setPainter(std::unique_ptr<SurfacePainter> painter) { painter_ = std::move(painter); }
    SurfacePainter* painter() const { return painter_.get(); }
    long framesDrawn() const { return framesDrawn_; }

private:
    BackendConfig config_;
    std::unique_ptr<SurfacePainter> painter_;
    int width_ = 0;
    int height_ = 0;
    long framesDrawn_ = 0;
    bool open_ = false;
};

} // namespace engine
