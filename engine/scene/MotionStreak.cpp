/*
 * Builds a fading ribbon behind a moving head. setPosition only records the head; update then
 * fades and drops old points, adds the head as a new point when it has moved far enough, and sees
 * to the two edge points of each; draw turns the edges into triangles. points_, states_ and edges_
 * run in parallel, with entries 2i and 2i + 1 of edges_ belonging to point i, so they must be
 * changed together.
 */
#include "engine/scene/MotionStreak.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vec2 normalized(const Vec2& v) {
    const float length = v.length();
    // Two equal points have no direction; +x stands in so that nothing is divided by zero.
    return length > 0.0f ? v / length : Vec2(1.0f, 0.0f);
}
} // namespace

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
    if (texture == nullptr) log("motion streak: texture %s not loaded; drawing untextured", textureFile.c_str());
    return createAutoreleased<MotionStreak>(fade, minSegment, stroke, color, texture);
}

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   Texture2D* texture) {
    return createAutoreleased<MotionStreak>(fade, minSegment, stroke, color, texture);
}

bool MotionStreak::init(float fade, float minSegment, float stroke, const Color3B& color,
                        Texture2D* texture) {
    if (!Node::init()) return false;
    // A fade of zero (or less) would divide by zero: such a trail vanishes within a frame.
    const float safeFade = fade > 0.0f && std::isfinite(fade) ? fade : 1.0f / 60.0f;
    fadeDelta_ = 1.0f / safeFade;
    minSegment_ = std::max(0.0f, minSegment);
    stroke_ = stroke;
    // Room for one point per update at 60 updates a second, plus two: a fade of 0.5 s gives 0.5 ×
    // 60 + 2 = 32. Counting at most 60 s of fade keeps the limit at 3602.
    maxPoints_ = static_cast<size_t>(std::min(safeFade, 60.0f) * 60.0f) + 2;
    texture_ = texture;
    setColor(color);
    // The qualified call moves the node itself; the override would only place the head and let
    // update start a ribbon at the origin.
    Node::setPosition(Vec2::ZERO);
    setAnchorPoint(Vec2::ZERO);
    points_.reserve(maxPoints_);
    states_.reserve(maxPoints_);
    scheduleUpdate();
    return true;
}

void MotionStreak::setPosition(const Vec2& position) {
    head_ = position;
    headPlaced_ = true;
}

void MotionStreak::reset() {
    points_.clear();
    states_.clear();
    edges_.clear();
}

void MotionStreak::shapePoint(size_t index, Vec2 direction) {
    // Turns the direction by 90 degrees and takes half the stroke to each side: direction (1, 0)
    // and stroke 10 put the edges of point (20, 30) at (20, 35) and (20, 25).
    const Vec2 across = Vec2(-direction.y, direction.x) * (stroke_ * 0.5f);
    edges_[2 * index] = points_[index] + across;
    edges_[2 * index + 1] = points_[index] - across;
}

void MotionStreak::reshapeAll() {
    const size_t count = points_.size();
    edges_.resize(2 * count);
    for (size_t i = 0; i < count; ++i) {
        Vec2 direction;
        if (count < 2) {
            direction = Vec2(1.0f, 0.0f);
        } else if (i == 0) {
            direction = normalized(points_[1] - points_[0]);
        } else if (i + 1 == count) {
            direction = normalized(points_[i] - points_[i - 1]);
        } else {
            // Both segments are made unit length before adding, so the longer one does not pull
            // the joint: right (1, 0) then up (0, 1) gives about (0.71, 0.71).
            direction = normalized(normalized(points_[i] - points_[i - 1]) +
                                   normalized(points_[i + 1] - points_[i]));
        }
        shapePoint(i, direction);
    }
}

void MotionStreak::update(float dt) {
    if (!headPlaced_) return;
    const float fade = dt * fadeDelta_;

    // Fade every point; drop the ones that are gone (always the oldest first).
    size_t kept = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        states_[i] -= fade;
        if (states_[i] > 0.0f) {
            points_[kept] = points_[i];
            states_[kept] = states_[i];
            // In fast mode the edges of older points are not computed again, so they have to move
            // down with their point.
            if (fastMode_ && 2 * i + 1 < edges_.size()) {
                edges_[2 * kept] = edges_[2 * i];
                edges_[2 * kept + 1] = edges_[2 * i + 1];
            }
            ++kept;
        }
    }
    points_.resize(kept);
    states_.resize(kept);
    if (fastMode_) edges_.resize(2 * kept);

    const bool farEnough =
        points_.empty() || points_.back().distance(head_) >= minSegment_;
    // With a minimum segment of 0 a resting head would pass the distance test, so the comparison
    // with head_ keeps duplicates out. At maxPoints_ no point is added until an old one has faded.
    if (points_.size() < maxPoints_ && farEnough && (points_.empty() || points_.back() != head_)) {
        points_.push_back(head_);
        states_.push_back(1.0f);
        if (fastMode_) {
            const size_t last = points_.size() - 1;
            edges_.resize(2 * points_.size());
            if (last == 0) {
                shapePoint(0, Vec2(1.0f, 0.0f));
            } else {
                const Vec2 direction = normalized(points_[last] - points_[last - 1]);
                shapePoint(last, direction);
                // The very first point had no segment yet: give it this one.
                if (last == 1) shapePoint(0, direction);
            }
        }
    }
    if (!fastMode_) reshapeAll();
}

void MotionStreak::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const size_t count = points_.size();
    if (renderer == nullptr || count < 2 || edges_.size() < 2 * count) return;
    const Color3B color = getDisplayedColor();
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;

    vertices_.resize(2 * count);
    for (size_t i = 0; i < count; ++i) {
        const auto alpha = static_cast<uint8_t>(std::lround(std::clamp(states_[i], 0.0f, 1.0f) * opacity * 255.0f));
        const Color4B vertexColor(color, alpha);
        // The texture runs along the ribbon from the oldest point (v = 0) to the head (v = 1).
        const float v = static_cast<float>(i) / static_cast<float>(count - 1);
        vertices_[2 * i] = RenderVertex(edges_[2 * i], vertexColor, Vec2(0.0f, v));
        vertices_[2 * i + 1] = RenderVertex(edges_[2 * i + 1], vertexColor, Vec2(1.0f, v));
    }
    indices_.clear();
    for (uint32_t i = 0; i + 1 < count; ++i) {
        const uint32_t a = 2 * i;
        // Two triangles per segment share the edge from a + 1 to a + 2; three points give 6
        // vertices and 12 indices.
        indices_.insert(indices_.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    renderer->drawTriangles(texture_.get(), blend_, vertices_.data(),
                            static_cast<uint32_t>(vertices_.size()), indices_.data(),
                            static_cast<uint32_t>(indices_.size()), nodeToWorld);
}

} // namespace engine
