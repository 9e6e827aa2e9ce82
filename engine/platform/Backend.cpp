/*
 * Builds a frame's draw list in renderer_: beginFrame sets the target and design size before the
 * scene is visited, and without a scene nothing is added after it.
 */
#include "engine/platform/Backend.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace engine {

void Backend::collectFrame(Scene* runningScene, int targetWidth, int targetHeight, const Size& fallbackDesignSize) {
    Size designSize = Director::getInstance()->getDesignResolutionSize();
    if (designSize.width <= 0 || designSize.height <= 0) designSize = fallbackDesignSize;
    renderer_.beginFrame(targetWidth, targetHeight, designSize);
    if (runningScene != nullptr) runningScene->visit(&renderer_, AffineTransform::IDENTITY, false);
}

} // namespace engine
