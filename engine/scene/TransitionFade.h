#pragma once
// Scene switches with a fade: the screen fades to a colour (black by default) over the first
// half of the duration, the new scene replaces the old one behind it, and the colour fades
// away over the second half. Pass it to Director::replaceScene:
//     director->replaceScene(TransitionFade::create(0.5f, nextScene));
//
// Hooks, in order: when the transition starts, the old scene gets onExitTransitionDidStart and
// the new scene onEnter; when it ends, the old scene gets onExit and cleanup (and is released),
// and the new scene onEnterTransitionDidFinish and becomes the running scene. The fade colour
// is a LayerColor child of the transition, drawn above both scenes. Touches of either scene's
// nodes are not delivered while the transition runs.

#include "engine/base/RefPtr.h"
#include "engine/core/TransitionScene.h"

namespace engine {

class LayerColor;

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    using TransitionScene::init;
    bool init(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;
    // The colour layer of the fade.
    LayerColor* getFadeLayer() const { return fadeLayer_; }

private:
    Color3B color_ = Color3B::BLACK;
    LayerColor* fadeLayer_ = nullptr; // a child
};

} // namespace engine
