#pragma once
// A fading trail behind a moving point: a textured ribbon through the last positions of its
// head, each position fading from opaque to clear over the fade time. The flying brick of a shot
// drags one.
//
// Unlike other nodes, setPosition moves the head of the trail, not the node: the node stays at
// its parent's origin so that the ribbon's points live in the parent's space and stay where the
// head passed. Add the streak to the node whose space the head moves in.
//
// A new point is added once the head has moved at least the minimum segment; the ribbon holds
// at most fade × 60 + 2 points. Fast mode shapes each point once, when it is added, from the
// segment leading to it; without it every point is re-shaped every frame from both neighbours
// (smoother joints, more work).
//
// Reference counted; `create` hands out autoreleased streaks. Main thread only.

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderVertex.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace engine {

class MotionStreak : public Node {
public:
    // fade: seconds a point takes to vanish; minSegment: points of head travel between points;
    // stroke: width of the ribbon; color: tint; texture: a picture file (search paths) or the
    // texture itself. A texture that cannot be loaded leaves an untextured ribbon (logged).
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                Texture2D* texture);
    bool init(float fade, float minSegment, float stroke, const Color3B& color, Texture2D* texture);
    using Node::init;

    // Moves the head (see above). The first call places the head without drawing anything.
    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    const Vec2& getHeadPosition() const { return head_; }

    void setFastMode(bool fastMode) { fastMode_ = fastMode; }
    bool isFastMode() const { return fastMode_; }
    void tintWithColor(const Color3B& color) { setColor(color); }
    // Forgets every point (the next head position starts a new ribbon).
    void reset();

    void setTexture(Texture2D* texture) { texture_ = texture; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    float getStroke() const { return stroke_; }
    void setStroke(float stroke) { stroke_ = stroke; }

    // Points of the ribbon, oldest first, with their remaining opacity (1 fresh, 0 gone).
    const std::vector<Vec2>& getPoints() const { return points_; }
    const std::vector<float>& getPointStates() const { return states_; }
    size_t getMaxPoints() const { return maxPoints_; }

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    MotionStreak() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    // The two edge points of the ribbon at point index, across the given direction.
    void shapePoint(size_t index, Vec2 direction);
    void reshapeAll();

    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    float fadeDelta_ = 0.0f; // opacity lost per second
    float minSegment_ = 0.0f;
    float stroke_ = 0.0f;
    bool fastMode_ = false;
    bool headPlaced_ = false;
    Vec2 head_;
    size_t maxPoints_ = 0;
    std::vector<Vec2> points_;
    std::vector<float> states_;
    std::vector<Vec2> edges_; // two per point: left and right of the ribbon
    std::vector<RenderVertex> vertices_;
    std::vector<uint32_t> indices_;
};

} // namespace engine
