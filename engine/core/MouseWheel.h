#pragma once
// The mouse wheel as an engine event: the window backend dispatches a custom event of this name
// with a MouseWheelEvent as its user data; list views under the pointer scroll.
//
//     MouseWheelEvent wheel{designPoint, scrollY};
//     Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kMouseWheelEventName, &wheel);

#include "engine/base/Geometry.h"

namespace engine::ui {

inline constexpr const char* kMouseWheelEventName = "engine.mouse_wheel";

struct MouseWheelEvent {
    Vec2 location;        // the pointer, design points
    float scrollY = 0.0f; // wheel steps; positive: away from the user (scroll the content down)
    float scrollX = 0.0f; // sideways steps; positive: to the right
};

} // namespace engine::ui
