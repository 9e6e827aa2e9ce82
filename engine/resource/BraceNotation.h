#pragma once
// Points, sizes and rectangles written in brace notation inside property-list strings, as the
// atlases store them: "{x,y}", "{w,h}" and "{{x,y},{w,h}}". White space is allowed anywhere.

#include "engine/base/Geometry.h"

#include <optional>
#include <string_view>

namespace engine {

// "{x,y}"; nothing when the text is not exactly that shape with two numbers.
std::optional<Vec2> parseBracePoint(std::string_view text);
// "{w,h}"; as parseBracePoint.
std::optional<Size> parseBraceSize(std::string_view text);
// "{{x,y},{w,h}}"; nothing unless the whole text is one rectangle.
std::optional<Rect> parseBraceRect(std::string_view text);

} // namespace engine
