#include "engine/platform/Backend.h"

#include "engine/scene/Scene.h"

namespace engine {

void Backend::collectFrame(Scene* runningScene, int targetWidth, int targetHeight, const Size& designSize) {
    renderer_.beginFrame(targetWidth, targetHeight, designSize);
    if (runningScene != nullptr) runningScene->visit(&renderer_, AffineTransform::IDENTITY, false);
}

} // namespace engine
