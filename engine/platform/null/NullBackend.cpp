/*
 * Collects draw lists and counts frames with no output; open resets the count and the quit flag,
 * so one object can be opened again.
 */
#include "engine/platform/null/NullBackend.h"

#include "engine/core/Director.h"

namespace engine {

bool NullBackend::open(const BackendConfig& config) {
    config_ = config;
    int width = config.width > 0 ? config.width : static_cast<int>(config.designSize.width);
    int height = config.height > 0 ? config.height : static_cast<int>(config.designSize.height);
    Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    framesDrawn_ = 0;
    quitRequested_ = false;
    open_ = true;
    return true;
}

void NullBackend::drawFrame(Scene* runningScene) {
    if (!open_) return;
    // The list is made for the design size even when the config gave a width and height; those
    // reach just the Director's frame size.
    collectFrame(runningScene, static_cast<int>(config_.designSize.width), static_cast<int>(config_.designSize.height),
                 config_.designSize);
    ++framesDrawn_;
}

} // namespace engine
