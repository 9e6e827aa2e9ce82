#pragma once
// An invisible layer that takes every touch while it is on screen, so nothing underneath
// reacts. It can hand the touches on to member functions of a target object. The advert flow
// puts one, without a target, over the running scene at z-order 100 with tag 1002 while a
// video advert plays, and takes it away by that tag when the advert ends.
//
// Each setCallback registers one more swallowing listener at the layer's scene-graph priority
// (a barrier higher in the scene is asked first). Ownership as any engine layer: create()
// hands it out autoreleased; the target is not owned and must outlive the barrier.
// Main thread only.

#include "engine/core/Layer.h"

#include <functional>

class BarrierLayer : public engine::Layer {
public:
    // Tag and z-order of the advert's barrier on the running scene.
    static constexpr int ADS_BARRIER_TAG = 1002;
    static constexpr int ADS_BARRIER_Z = 100;

    using TouchHandler = std::function<void(engine::Touch*, engine::Event*)>;

    ENGINE_CREATE_FUNC(BarrierLayer)
    bool init() override;

    // Stores the target and the handler of touches that end, and registers the listener.
    template <class T>
    void setCallback(T* target, void (T::*ended)(engine::Touch*, engine::Event*)) {
        setCallback(static_cast<void*>(target), bind(target, ended));
    }
    void setCallback(void* target, TouchHandler ended);
    // The handlers of touches that begin and move, for the same target.
    template <class T>
    void setCallback_begin(void (T::*began)(engine::Touch*, engine::Event*)) {
        beganCallback = bind(static_cast<T*>(target), began);
    }
    template <class T>
    void setCallback_move(void (T::*moved)(engine::Touch*, engine::Event*)) {
        movedCallback = bind(static_cast<T*>(target), moved);
    }
    void setCallback_begin(TouchHandler began) { beganCallback = std::move(began); }
    void setCallback_move(TouchHandler moved) { movedCallback = std::move(moved); }

    // Began claims every touch, so this barrier's moved and ended handlers get it and nothing
    // below does; each calls the target's matching handler when both are set.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    template <class T>
    static TouchHandler bind(T* object, void (T::*handler)(engine::Touch*, engine::Event*)) {
        if (object == nullptr || handler == nullptr) return nullptr;
        return [object, handler](engine::Touch* touch, engine::Event* event) {
            (object->*handler)(touch, event);
        };
    }

    void* target = nullptr;
    TouchHandler endedCallback;
    TouchHandler beganCallback;
    TouchHandler movedCallback;
};
