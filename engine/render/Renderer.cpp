/*
 * Turns node-space geometry into one frame's lists of vertices, indices and batches. Beginning a
 * frame sets the projection, empties the lists and puts the whole target at the bottom of the clip
 * stack; until then the draw calls return without effect. Each draw combines the projection with
 * the node's transform, takes a batch that matches its texture, blend and the top clip, and
 * appends transformed vertices with batch-relative indices. Clip pushes and pops between draws
 * decide which clip the next batch records.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect PixelRect::intersection(const PixelRect& other) const {
    int left = std::max(x, other.x);
    int top = std::max(y, other.y);
    int right = std::min(x + width, other.x + other.width);
    int bottom = std::min(y + height, other.y + other.height);
    // Disjoint rectangles give a zero size rather than a negative one: spans 0..10 and 20..30 give
    // left 20, right 10, width 0.
    return PixelRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void Renderer::beginFrame(int targetWidth, int targetHeight, const Size& designSize) {
    AffineTransform projection;
    float sx = designSize.width > 0 ? static_cast<float>(targetWidth) / designSize.width : 1.0f;
    float sy = designSize.height > 0 ? static_cast<float>(targetHeight) / designSize.height : 1.0f;
    projection.a = sx;
    projection.d = -sy;
    // Moves the flipped y axis back into the target: with design height 640 and target height
    // 1280, y 0 lands on 1280 and y 640 on 0.
    projection.ty = static_cast<float>(targetHeight);
    beginFrameWithProjection(targetWidth, targetHeight, projection);
}

void Renderer::beginFrameWithProjection(int targetWidth, int targetHeight,
                                        const AffineTransform& worldToTarget) {
    // A negative size becomes 0, which makes the bottom clip empty, so every draw of the frame is
    // dropped.
    targetWidth_ = std::max(0, targetWidth);
    targetHeight_ = std::max(0, targetHeight);
    worldToTarget_ = worldToTarget;
    clipStack_.clear();
    clipStack_.push_back(PixelRect{0, 0, targetWidth_, targetHeight_});
    batches_.clear();
    vertices_.clear();
    indices_.clear();
}

void Renderer::drawQuad(const Texture2D* texture, const BlendFunc& blend,
                        const RenderVertex corners[4], const AffineTransform& nodeToWorld) {
    if (clipStack_.empty() || clipStack_.back().empty()) return;
    const AffineTransform m = combine(worldToTarget_, nodeToWorld);
    // Must come before any vertex or index is appended, because a new batch takes its first
    // positions from the current list sizes.
    RenderBatch& batch = batchFor(texture, blend, 4);
    const int base = static_cast<int>(batch.vertexCount);
    for (int i = 0; i < 4; ++i) {
        const RenderVertex& v = corners[i];
        vertices_.emplace_back(Vec2(m.a * v.position.x + m.c * v.position.y + m.tx,
                                    m.b * v.position.x + m.d * v.position.y + m.ty),
                               v.color, v.texCoord);
    }
    // Counted from the batch's own first vertex: a second quad in a batch has base 4 and adds 4,
    // 5, 6, 4, 6, 7.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batch.vertexCount += 4;
    batch.indexCount += 6;
}

void Renderer::drawSolidRect(const Size& size, const Color4B& color,
                             const AffineTransform& nodeToWorld) {
    if (color.a == 0 || size.width <= 0 || size.height <= 0) return;
    const RenderVertex corners[4] = {
        RenderVertex(Vec2(0.0f, 0.0f), color, Vec2(0.0f, 0.0f)),
        RenderVertex(Vec2(size.width, 0.0f), color, Vec2(0.0f, 0.0f)),
        RenderVertex(Vec2(size.width, size.height), color, Vec2(0.0f, 0.0f)),
        RenderVertex(Vec2(0.0f, size.height), color, Vec2(0.0f, 0.0f)),
    };
    drawQuad(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, corners, nodeToWorld);
}

void Renderer::drawTriangles(const Texture2D* texture, const BlendFunc& blend, const RenderVertex* vertices,
                             uint32_t vertexCount, const uint32_t* indices, uint32_t indexCount,
                             const AffineTransform& nodeToWorld) {
    if (clipStack_.empty() || clipStack_.back().empty() || vertexCount == 0 || indexCount < 3) return;
    if (indexCount % 3 != 0 || vertexCount >= (1u << 30)) {
        ENGINE_ASSERT(false, "drawTriangles needs three indices per triangle");
        return;
    }
    // All indices are checked before a batch is taken, so a rejected call leaves the lists
    // untouched.
    for (uint32_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            ENGINE_ASSERT(false, "drawTriangles index out of range");
            return;
        }
    }
    const AffineTransform m = combine(worldToTarget_, nodeToWorld);
    RenderBatch& batch = batchFor(texture, blend, vertexCount);
    const int base = static_cast<int>(batch.vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const RenderVertex& v = vertices[i];
        vertices_.push_back(RenderVertex(
            Vec2(m.a * v.position.x + m.c * v.position.y + m.tx, m.b * v.position.x + m.d * v.position.y + m.ty),
            v.color, v.texCoord));
    }
    for (uint32_t i = 0; i < indexCount; ++i) indices_.push_back(base + static_cast<int>(indices[i]));
    batch.vertexCount += vertexCount;
    batch.indexCount += indexCount;
}

void Renderer::pushClipRect(const Rect& localRect, const AffineTransform& nodeToWorld) {
    Rect box = worldToTarget_.after(nodeToWorld).apply(localRect);
    // Pixels whose centres fall inside the box, the same rule the rasterizer fills by.
    int left = static_cast<int>(std::ceil(box.getMinX() - 0.5f));
    // Minimum and maximum round alike, which makes the range half-open: edges 10.5 and 20.5 give
    // 10 and 20, so pixels 10 to 19 are kept.
    int top = static_cast<int>(std::ceil(box.getMinY() - 0.5f));
    int right = static_cast<int>(std::ceil(box.getMaxX() - 0.5f));
    int bottom = static_cast<int>(std::ceil(box.getMaxY() - 0.5f));
    PixelRect rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    const PixelRect& current = clipStack_.empty() ? PixelRect{0, 0, targetWidth_, targetHeight_} : clipStack_.back();
    // An empty result is pushed too, so that the matching pop stays balanced; draws are skipped
    // while it is on top.
    clipStack_.push_back(current.intersection(rect));
}

void Renderer::popClipRect() {
    // The bottom entry is the whole target and must stay, since later draws take their clip from
    // the top of the stack.
    if (clipStack_.size() <= 1) {
        ENGINE_ASSERT(false, "popClipRect without a matching push");
        return;
    }
    clipStack_.pop_back();
}

} // namespace engine
