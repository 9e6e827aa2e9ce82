#pragma once
// Draws the engine's draw list (engine/render/Renderer.h) with OpenGL ES 2.0: the phone's way
// to the screen. It needs nothing but a current OpenGL ES 2 context: no window library and no
// EGL, which belong to whoever made the context (the phone's GL view, or a test's).
//
// Batches are drawn as the draw list merged them (one texture, blend and clip each), with one
// vertex and one index buffer per frame; textures are uploaded once and cached (GlesTextures.h).
// What is drawn matches our rasteriser's picture: the same blend meaning
// (BlendFunc::forStraightSources), clip rectangles as scissor boxes, sprites drawn 1:1 aligned on
// texel centres (TexelMapping.h), linear filtering elsewhere; grey sprites draw the grey copy the
// engine made of their texture. As a picture drawer it draws render textures too: into a
// framebuffer object, read back into the render texture's picture.
//
// Usage, with the context current on this thread:
//     GlesRenderer gles;                      // makes no GL call yet
//     gles.setSurfaceSize(width, height);     // when the surface is made or changes
//     gles.drawFrame(drawList, clearColour);  // once per frame, before the buffers swap
//     Image shown = gles.readPixels();        // tests
// When the context is lost (the phone destroys it in the background), call contextLost(): every
// GL object is forgotten without a GL call and made again on the next draw in the new context.
//
// Main thread only (the thread the context is current on).

#include "engine/platform/gles/GlesProgram.h"
#include "engine/platform/gles/GlesTextures.h"
#include "engine/render/PictureDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/resource/Image.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

namespace engine {

class GlesRenderer : public PictureDrawer {
public:
    GlesRenderer() = default;
    // Deletes the GL objects made: the context must be current, unless contextLost came since.
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // The surface's size in pixels; draw lists are collected for it.
    void setSurfaceSize(int width, int height);
    int surfaceWidth() const { return surfaceWidth_; }
    int surfaceHeight() const { return surfaceHeight_; }

    // Clears the surface (framebuffer 0) and draws every batch of the draw list, in order.
    void drawFrame(const Renderer& drawList, const Color4B& clearColor);
    // What the surface shows now (RGBA rows from the top); empty before a size is set.
    Image readPixels() const;

    // Render textures (PictureDrawer): the batches drawn over the picture in a framebuffer
    // object, then the picture read back. Over a clear or half-clear picture the framebuffer
    // holds premultiplied colour, so the normal draw-over composites as our rasteriser does.
    void drawBatches(const Renderer& drawList, Image& picture) override;

    // The context went with its objects: forget them all, make them again on next use.
    void contextLost();

    // For tests and the benchmark: draw calls and batches of the last frame, pixels uploaded
    // since this renderer was made, times the shader program was built.
    uint32_t lastDrawCalls() const { return lastDrawCalls_; }
    uint32_t lastBatches() const { return lastBatches_; }
    uint64_t textureUploads() const { return textures_.uploadCount(); }
    uint64_t programBuilds() const { return program_.buildCount(); }

private:
    // A run of one batch's triangles whose vertices sit together in the frame's vertex buffer,
    // indexed from baseVertex with 16-bit indices (what OpenGL ES 2 draws everywhere).
    struct Chunk {
        uint32_t batch = 0;
        uint32_t baseVertex = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    bool prepare();
    void buildStream(const Renderer& drawList);
    void drawBatchesToTarget(const Renderer& drawList, int targetWidth, int targetHeight);
    void applyBlend(const BlendFunc& blend);
    Image readTarget(int width, int height) const;

    GlesProgram program_;
    GlesTextures textures_;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;

    // The frame's vertex and index streams, reused from frame to frame.
    std::vector<RenderVertex> aligned_;
    std::vector<uint16_t> streamIndices_;
    std::vector<Chunk> chunks_;
    std::vector<uint32_t> chunkOfVertex_;
    std::vector<uint16_t> localIndexOfVertex_;

    uint32_t lastDrawCalls_ = 0;
    uint32_t lastBatches_ = 0;
};

} // namespace engine
