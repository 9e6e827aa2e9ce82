#pragma once
// Draws renderer batches into a picture in memory: the offscreen backend (tests, screenshots on
// machines without a display) and render textures use it. Pixel centres decide coverage: a pixel
// is filled when its centre lies inside a triangle, with the top-left rule on shared edges, so
// two quads that share an edge never both fill it and a box from x0 to x1 fills exactly the
// pixels whose centres lie in [x0, x1). Textures are sampled without wrapping (coordinates clamp
// to the edge): nearest where a sprite is drawn 1:1 (one texel per pixel along the axes), else
// bilinear from the four nearest texels, as the window's linear filtering draws it.
//
// Blending: the factor pair is first read as BlendFunc::forStraightSources says (the window
// path does the same). The normal "draw over" composites straight alpha exactly, also onto
// transparent targets; the other factor pairs apply to colour, and alpha accumulates as source
// over target.

#include "engine/render/BlendFunc.h"
#include "engine/render/RenderVertex.h"
#include "engine/render/Renderer.h"
#include "engine/resource/Image.h"

#include <cstdint>

namespace engine {

class SoftwareRasterizer {
public:
    // Draws into the target picture, which must outlive the rasterizer.
    explicit SoftwareRasterizer(Image& target) : target_(target) {}

    void clear(Color4B color);

    // Triangles (three indices per triangle into vertices, positions in target pixels), sampled
    // from the texture (null: the vertex colour alone), limited to the clip rectangle.
    void drawTriangles(const RenderVertex* vertices, const int* indices, uint32_t indexCount,
                       const Image* texture, const BlendFunc& blend, const PixelRect& clip);
    // Every batch of a frame's draw list, in order, with the batches' textures (the target is
    // the size the frame was collected for).
    void drawBatches(const Renderer& drawList);

private:
    bool tryDrawRectangle(const RenderVertex* quad, const Image* texture, const BlendFunc& blend,
                          const PixelRect& clip);
    void drawTriangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c,
                      const Image* texture, const BlendFunc& blend, const PixelRect& clip);

    Image& target_;
};

} // namespace engine
