#pragma once
// The draw list of one frame. The scene visit hands every drawable's triangles to the renderer
// in drawing order; the renderer moves them into target pixels and merges neighbours that share
// texture, blend and clip into one batch. A backend then draws the batches in order.
//
// Usage, once per frame: `beginFrame(targetWidth, targetHeight, designSize)`, then the visit
// calls drawQuad/drawTriangles (and push/popClipRect around clipped children), then the
// backend reads batches(), vertices() and indices(). The textures named in batches are not
// retained: the nodes that drew them keep them alive until the frame has been drawn.
//
// Main thread only.

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderVertex.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

class Texture2D;

// A clip rectangle in target pixels (x right, y down), half-open: [x, x + width).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const PixelRect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    constexpr bool operator!=(const PixelRect& other) const { return !(*this == other); }
    bool empty() const { return width <= 0 || height <= 0; }
    PixelRect intersection(const PixelRect& other) const;
};

// A run of triangles drawn with one texture (null: untextured, the vertex colour alone), one
// blend function and one clip rectangle. Indices are relative to firstVertex.
struct RenderBatch {
    const Texture2D* texture = nullptr;
    BlendFunc blend;
    PixelRect clip;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts an empty frame for a target of the pixel size that shows the design area stretched
    // over it (exact fit: x and y scale independently; design y up becomes pixel y down).
    void beginFrame(int targetWidth, int targetHeight, const Size& designSize);
    // Like beginFrame, with the projection from world space to target pixels given directly
    // (render textures draw a part of the world).
    void beginFrameWithProjection(int targetWidth, int targetHeight, const AffineTransform& worldToTarget);

    // A quad of four corners in the node's space, in the order bottom-left, bottom-right,
    // top-right, top-left (two triangles 0-1-2 and 0-2-3). The hot path of every sprite.
    void drawQuad(const Texture2D* texture, const BlendFunc& blend, const RenderVertex corners[4],
                  const AffineTransform& nodeToWorld);
    // An untextured rectangle from the node's origin to size, in one colour (colour layers and
    // panel backgrounds). Nothing is drawn for a fully transparent colour or an empty size.
    void drawSolidRect(const Size& size, const Color4B& color, const AffineTransform& nodeToWorld);
    // Triangles of an indexed vertex list in the node's space (three indices per triangle, each
    // below vertexCount; a bad index drops the whole call with an assertion line).
    void drawTriangles(const Texture2D* texture, const BlendFunc& blend, const RenderVertex* vertices,
                       uint32_t vertexCount, const uint32_t* indices, uint32_t indexCount,
                       const AffineTransform& nodeToWorld);

    // Limits drawing to the screen-aligned box around the rectangle (node space) until the
    // matching pop; nested clips intersect.
    void pushClipRect(const Rect& localRect, const AffineTransform& nodeToWorld);
    void popClipRect();

    const std::vector<RenderBatch>& batches() const { return batches_; }
    const std::vector<RenderVertex>& vertices() const { return vertices_; }
    // 32-bit signed on purpose: the window library takes int indices.
    const std::vector<int>& indices() const { return indices_; }

    int targetWidth() const { return targetWidth_; }
    int targetHeight() const { return targetHeight_; }
    const AffineTransform& worldToTarget() const { return worldToTarget_; }
    // Triangles submitted since beginFrame.
    size_t triangleCount() const { return indices_.size() / 3; }

private:
    // outer applied after inner, written out so that it stays inline.
    static AffineTransform combine(const AffineTransform& outer, const AffineTransform& inner) {
        AffineTransform r;
        r.a = outer.a * inner.a + outer.c * inner.b;
        r.b = outer.b * inner.a + outer.d * inner.b;
        r.c = outer.a * inner.c + outer.c * inner.d;
        r.d = outer.b * inner.c + outer.d * inner.d;
        r.tx = outer.a * inner.tx + outer.c * inner.ty + outer.tx;
        r.ty = outer.b * inner.tx + outer.d * inner.ty + outer.ty;
        return r;
    }

    RenderBatch& batchFor(const Texture2D* texture, const BlendFunc& blend, uint32_t addVertices) {
        const PixelRect& clip = clipStack_.back();
        if (!batches_.empty()) {
            RenderBatch& last = batches_.back();
            // Indices are relative to the batch, and the window library takes int counts: a
            // batch stops well before either could overflow.
            if (last.texture == texture && last.blend == blend && last.clip == clip &&
                last.vertexCount + addVertices < (1u << 30))
                return last;
        }
        RenderBatch batch;
        batch.texture = texture;
        batch.blend = blend;
        batch.clip = clip;
        batch.firstVertex = static_cast<uint32_t>(vertices_.size());
        batch.firstIndex = static_cast<uint32_t>(indices_.size());
        batches_.push_back(batch);
        return batches_.back();
    }

    int targetWidth_ = 0;
    int targetHeight_ = 0;
    AffineTransform worldToTarget_;
    std::vector<PixelRect> clipStack_;
    std::vector<RenderBatch> batches_;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
