#pragma once
// The base of every scene switch that takes time: it holds the scene to go to and the one that
// was running, draws the old one until the switch and the new one after it, and hands the new
// scene to the Director when it finishes. The Director knows transitions by this type, so that
// it can keep the old scene alive and forward the enter and exit hooks while one runs.

#include "engine/base/RefPtr.h"
#include "engine/core/Scene.h"

namespace engine {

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

} // namespace engine
