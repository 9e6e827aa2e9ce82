/*
 * Sizes frames to the phone's surface and turns the running scene into a painted picture: the
 * scene is collected into the draw list first, then the painter draws that list. Calls to draw do
 * nothing until the backend is opened.
 */
#include "engine/platform/android/AndroidBackend.h"

#include "engine/core/Director.h"

namespace engine {

bool AndroidBackend::open(const BackendConfig& config) {
    config_ = config;
    // Until the surface reports its size, frames are made for the design area.
    if (width_ <= 0 || height_ <= 0)
        setSurfaceSize(static_cast<int>(config.designSize.width), static_cast<int>(config.designSize.height));
    framesDrawn_ = 0;
    open_ = true;
    return true;
}

// A non-positive size is dropped, so the last good size stays in force.
void AndroidBackend::setSurfaceSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    if (painter_) painter_->resize(width, height);
}

void AndroidBackend::drawFrame(Scene* runningScene) {
    if (!open_) return;
    collectFrame(runningScene, width_, height_, config_.designSize);
    if (painter_) painter_->paint(renderer_);
    ++framesDrawn_;
}

} // namespace engine
