#pragma once
// Common base of the game-server client's own layers: an engine layer with a class index, two
// hooks that subclasses override to build and refresh their content, default touch handlers
// (began claims the touch, the others do nothing) and a helper that makes the layer swallow
// every touch while it is on screen.
//
// Ownership as any engine layer: create() hands it out autoreleased; its parent or holder
// keeps it. Main thread only.

#include "engine/core/Layer.h"

class CBaseLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(CBaseLayer)
    ~CBaseLayer() override;
    bool init() override;

    // Claims the touch and does nothing else.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // Build the content; writes a log line until overridden.
    virtual void ShowUI();
    // Refresh the content; writes a log line until overridden.
    virtual void UpdateView();
    // Registers a swallowing one-by-one listener at the layer's scene-graph priority that
    // claims every touch: nothing beneath the layer receives touches while it is on screen.
    virtual void openSwallowTouches();
    // The class index has no meaning of its own; subclasses give it one. 0 at first.
    virtual int getClassIndex();
    virtual void setClassIndex(int index);

private:
    int classIndex = 0;
};
