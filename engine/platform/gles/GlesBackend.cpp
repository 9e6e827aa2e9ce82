/*
 * Owns the GlesRenderer between open and close and hands it the frames, sizes and lost contexts.
 * While open, the renderer is also the picture drawer, so render textures share its GL objects.
 * Each frame is collected into a draw list at the surface's size, then drawn.
 */
#include "engine/platform/gles/GlesBackend.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

GlesBackend::~GlesBackend() { close(); }

bool GlesBackend::open(const BackendConfig& config) {
    close();
    config_ = config;
    const int width = config.width > 0 ? config.width : static_cast<int>(config.designSize.width);
    const int height = config.height > 0 ? config.height : static_cast<int>(config.designSize.height);
    if (width <= 0 || height <= 0) {
        log("gles: unusable surface size %d x %d", width, height);
        return false;
    }
    gles_ = std::make_unique<GlesRenderer>();
    setSurfaceSize(width, height);
    setPictureDrawer(gles_.get());
    return true;
}

void GlesBackend::close() {
    if (!gles_) return;
    // Another drawer may have been set since open, so only our own is removed, before the renderer
    // it points to is freed.
    if (&currentPictureDrawer() == gles_.get()) setPictureDrawer(nullptr);
    gles_.reset();
}

void GlesBackend::setSurfaceSize(int width, int height) {
    if (!gles_) return;
    gles_->setSurfaceSize(width, height);
    // Sizes are read back because the renderer raises negative ones to 0.
    Director::getInstance()->setFrameSize(static_cast<float>(gles_->surfaceWidth()), static_cast<float>(gles_->surfaceHeight()));
}

void GlesBackend::contextLost() {
    if (gles_) gles_->contextLost();
}

Image GlesBackend::readPixels() const { return gles_ ? gles_->readPixels() : Image(); }

void GlesBackend::drawFrame(Scene* runningScene) {
    if (!gles_) return;
    collectFrame(runningScene, gles_->surfaceWidth(), gles_->surfaceHeight(), config_.designSize);
    gles_->drawFrame(renderer_, config_.clearColor);
}

} // namespace engine
