/*
 * Carries out the arithmetic behind points, rectangles, colours and affine transforms; each
 * function returns a new value and leaves its operands alone. Rectangle code works on min and max
 * edges, so it expects widths and heights that are not negative. Transforms are built by the
 * factories, chained with after, undone with inverted and used through apply. The constants have
 * constant initialisers, so they are ready before any dynamic initialisation runs.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Vec2 Vec2::ZERO{0.0f, 0.0f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
const Size Size::ZERO{0.0f, 0.0f};
const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const AffineTransform AffineTransform::IDENTITY{};

float Vec2::length() const { return std::sqrt(x * x + y * y); }

float Vec2::distance(const Vec2& other) const { return (*this - other).length(); }

// Each axis is checked on its own, so the tolerance is a square: with epsilon 1, (1, 1) matches
// (0, 0) although their distance is about 1.41.
bool Vec2::fuzzyEquals(const Vec2& other, float epsilon) const {
    return std::fabs(x - other.x) <= epsilon && std::fabs(y - other.y) <= epsilon;
}

bool Rect::containsPoint(const Vec2& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
           point.y <= getMaxY();
}

// Negates the four ways of lying apart. Strict comparisons make a shared edge count: x ranges
// 0..10 and 10..15 meet.
bool Rect::intersectsRect(const Rect& other) const {
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() ||
             getMaxY() < other.getMinY() || other.getMaxY() < getMinY());
}

// An empty rectangle still counts as a point: (5, 5, 10, 10) joined with ZERO gives (0, 0, 15,
// 15).
Rect Rect::unionWithRect(const Rect& other) const {
    const float minX = std::min(getMinX(), other.getMinX());
    const float minY = std::min(getMinY(), other.getMinY());
    const float maxX = std::max(getMaxX(), other.getMaxX());
    const float maxY = std::max(getMaxY(), other.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Color4B Color4F::toColor4B() const {
    auto toByte = [](float channel) {
        // Clamping comes first because a value beyond 255 would not fit the byte. Halves round up,
        // so 0.5 becomes 127.5 and then 128.
        return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    };
    return Color4B(toByte(r), toByte(g), toByte(b), toByte(a));
}

Color4F Color4F::fromColor4B(const Color4B& color) {
    return Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

Vec2 AffineTransform::apply(const Vec2& point) const {
    return Vec2(a * point.x + c * point.y + tx, b * point.x + d * point.y + ty);
}

Rect AffineTransform::apply(const Rect& rect) const {
    // All four corners are needed, since a rotation can make any of them the extreme one. A
    // quarter turn clockwise takes (0, 0, 2, 1) to about (0, -2, 1, 2).
    const Vec2 corners[4] = {
        apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
        apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The matrix product this * first, so order matters: scaling(2, 2).after(translation(3, 0)) has tx
// 6, the reverse has tx 3.
AffineTransform AffineTransform::after(const AffineTransform& first) const {
    AffineTransform result;
    result.a = a * first.a + c * first.b;
    result.b = b * first.a + d * first.b;
    result.c = a * first.c + c * first.d;
    result.d = b * first.c + d * first.d;
    result.tx = a * first.tx + c * first.ty + tx;
    result.ty = b * first.tx + d * first.ty + ty;
    return result;
}

AffineTransform AffineTransform::inverted() const {
    const float determinant = a * d - b * c;
    // Only an exact zero counts as singular, as with scaling(0, 1); a tiny determinant is still
    // divided by.
    if (determinant == 0.0f) return IDENTITY;
    const float inverse = 1.0f / determinant;
    AffineTransform result;
    result.a = d * inverse;
    result.b = -b * inverse;
    result.c = -c * inverse;
    result.d = a * inverse;
    // The inverse linear part applied to the negated translation: scale 2 with tx 6 gives -12 / 4
    // = -3.
    result.tx = (c * ty - d * tx) * inverse;
    result.ty = (b * tx - a * ty) * inverse;
    return result;
}

bool AffineTransform::isIdentity() const {
    // Exact comparison: a full turn from rotationClockwise fails it, because its computed sine is
    // not quite 0.
    return a == 1.0f && b == 0.0f && c == 0.0f && d == 1.0f && tx == 0.0f && ty == 0.0f;
}

AffineTransform AffineTransform::translation(float x, float y) {
    AffineTransform result;
    result.tx = x;
    result.ty = y;
    return result;
}

AffineTransform AffineTransform::scaling(float sx, float sy) {
    AffineTransform result;
    result.a = sx;
    result.d = sy;
    return result;
}

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    const float radians = degrees * 3.14159265358979323846f / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    AffineTransform result;
    // Clockwise in a y-up system: (1, 0) goes to (cos, -sin).
    result.a = cosine;
    result.b = -sine;
    result.c = sine;
    result.d = cosine;
    return result;
}

} // namespace engine
