/*
 * Renders into one Image that open allocates, at the config's pixel size or else the design size.
 * drawFrame collects the draw list for each frame while open but rasterizes just at the picture
 * interval, so frame() and saveFrame can give an older picture than the last frame counted.
 */
#include "engine/platform/offscreen/OffscreenBackend.h"

#include "engine/core/Director.h"
#include "engine/base/Log.h"
#include "engine/render/SoftwareRasterizer.h"

namespace engine {

bool OffscreenBackend::open(const BackendConfig& config) {
    config_ = config;
    int width = config.width > 0 ? config.width : static_cast<int>(config.designSize.width);
    int height = config.height > 0 ? config.height : static_cast<int>(config.designSize.height);
    frame_ = Image(width, height, config.clearColor);
    if (frame_.empty()) {
        log("offscreen: unusable picture size %d x %d", width, height);
        return false;
    }
    Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    framesDrawn_ = 0;
    quitRequested_ = false;
    open_ = true;
    return true;
}

void OffscreenBackend::close() { open_ = false; }

bool OffscreenBackend::pollEvents() { return open_ && !quitRequested_; }

void OffscreenBackend::drawFrame(Scene* runningScene) {
    if (!open_) return;
    collectFrame(runningScene, frame_.width(), frame_.height(), config_.designSize);
    // With an interval of 3, frames 0, 3 and 6 are rasterized. The count restarts at 0 in open, so
    // the first frame after it is drawn whatever the interval.
    if (framesDrawn_ % pictureInterval_ == 0) {
        SoftwareRasterizer rasterizer(frame_);
        rasterizer.clear(config_.clearColor);
        rasterizer.drawBatches(renderer_);
    }
    ++framesDrawn_;
}

bool OffscreenBackend::saveFrame(const std::string& fullPath) const {
    if (frame_.empty()) {
        log("offscreen: no frame to save to %s", fullPath.c_str());
        return false;
    }
    return frame_.saveToFile(fullPath);
}

} // namespace engine
