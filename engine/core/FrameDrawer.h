#pragma once
// The hook through which the rendering layer draws a frame. The Director calls drawFrame last
// in every frame when a drawer is set (headless runs set none). The drawer usually visits the
// scene: runningScene->visit(renderer, AffineTransform::IDENTITY, false).

namespace engine {

class Scene;

class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    // runningScene may be nullptr before the first scene runs.
    virtual void drawFrame(Scene* runningScene) = 0;
};

} // namespace engine
