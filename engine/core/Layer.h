#pragma once
// A layer: a full-screen node that groups the content of a screen and may handle touches.
// Its anchor does not count for positioning (the position places its lower-left corner) unless
// setIgnoreAnchorPointForPosition(false) is called.
//
// The four touch handlers are hooks for subclasses; a layer registers no listener by itself.
// Subclasses that want touches make an EventListenerTouchOneByOne whose handlers call these and
// register it at the layer's scene-graph priority.

#include "engine/core/Node.h"

namespace engine {

class Event;
class Touch;

class Layer : public Node {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;

    // Does not claim the touch unless overridden.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
};

} // namespace engine
