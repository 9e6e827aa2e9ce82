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

#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class LayerColor;

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }

    // The Director hands over the scene that was running when the transition starts.
    void setOutScene(Scene* outScene) { outScene_ = outScene; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    bool initWithDuration(float duration, Scene* inScene);
    // Asks the Director to make the new scene the running scene (takes effect next frame).
    void finish();
    // Which scene is drawn: the old one until the switch, then the new one.
    void showInScene();

    float duration_ = 0.0f;
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    bool inSceneShown_ = false;
};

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
