/*
 * Turns a merged draw list into GL draw calls, on the surface or, through a temporary framebuffer,
 * on a render texture's picture. Both ways go through prepare() and then drawBatchesToTarget(),
 * which has buildStream() lay out vertices, 16-bit indices and chunks, uploads them and draws the
 * chunks in order. The stream vectors are refilled by each pass, so nothing in them may be kept
 * across passes. A buffer name of 0 means not made: contextLost() sets that state and prepare()
 * ends it.
 */
#include "engine/platform/gles/GlesRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/TexelMapping.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Our factor numbers are the graphics API's own; one our rasteriser does not know counts as zero
// there, and so here.
GLenum blendFactor(uint32_t factor) {
    switch (factor) {
    case blend::ZERO:
    case blend::ONE:
    case blend::SRC_COLOR:
    case blend::ONE_MINUS_SRC_COLOR:
    case blend::SRC_ALPHA:
    case blend::ONE_MINUS_SRC_ALPHA:
    case blend::DST_ALPHA:
    case blend::ONE_MINUS_DST_ALPHA:
    case blend::DST_COLOR:
    case blend::ONE_MINUS_DST_COLOR: return static_cast<GLenum>(factor);
    default: return GL_ZERO;
    }
}

// Marks a vertex not yet copied into a chunk. Stamps count up from 1, so they stay clear of this
// value.
constexpr uint32_t kNoChunk = std::numeric_limits<uint32_t>::max();
// 16-bit indices reach this many vertices from a chunk's first one.
constexpr size_t kChunkVertices = 65536;

} // namespace

GlesRenderer::~GlesRenderer() {
    if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
}

// glViewport refuses negative sizes, so they are raised to 0 here.
void GlesRenderer::setSurfaceSize(int width, int height) {
    surfaceWidth_ = std::max(0, width);
    surfaceHeight_ = std::max(0, height);
}

// Old names must not reach the new context, where they may be unused or belong to other objects.
void GlesRenderer::contextLost() {
    program_.forget();
    textures_.forget();
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
}

// Must succeed before a pass uses the buffers. Names that are already set are kept, so the buffers
// are made once per context.
bool GlesRenderer::prepare() {
    if (vertexBuffer_ == 0) glGenBuffers(1, &vertexBuffer_);
    if (indexBuffer_ == 0) glGenBuffers(1, &indexBuffer_);
    if (vertexBuffer_ == 0 || indexBuffer_ == 0) {
        log("gles: cannot make the vertex buffers (is a context current?)");
        return false;
    }
    textures_.deleteRetired();
    return true;
}

void GlesRenderer::buildStream(const Renderer& drawList) {
    // The aligned copy is the frame's vertex buffer. A batch within the reach of 16-bit indices
    // (nearly every one) is drawn from it as it is; a larger one is cut into chunks whose
    // vertices are copied after the others, each used vertex once per chunk.
    alignOneToOneQuads(drawList, aligned_);
    // Taken before any copies are appended: the stamp tables cover only the list's own vertices,
    // which are the only ones used as sources.
    const size_t listVertices = aligned_.size();
    streamIndices_.clear();
    chunks_.clear();
    const std::vector<int>& indices = drawList.indices();
    const std::vector<RenderBatch>& batches = drawList.batches();
    uint32_t stamp = 0;
    bool stampsCleared = false;
    for (uint32_t b = 0; b < batches.size(); ++b) {
        const RenderBatch& batch = batches[b];
        // Fewer than three indices make no triangle.
        if (batch.indexCount < 3) continue;
        const int* from = indices.data() + batch.firstIndex;
        // Exactly 65536 vertices still fit, because the highest index is then 65535. Batch indices
        // already count from the batch's first vertex, so they are narrowed without any change.
        if (batch.vertexCount <= kChunkVertices) {
            chunks_.push_back(Chunk{b, batch.firstVertex, static_cast<uint32_t>(streamIndices_.size()), batch.indexCount});
            for (uint32_t i = 0; i < batch.indexCount; ++i) streamIndices_.push_back(static_cast<uint16_t>(from[i]));
            continue;
        }
        // The tables are set up only when a frame has an oversized batch, and once for all such
        // batches, since the stamp keeps rising from one to the next.
        if (!stampsCleared) {
            chunkOfVertex_.assign(listVertices, kNoChunk);
            localIndexOfVertex_.resize(listVertices);
            stampsCleared = true;
        }
        Chunk chunk;
        // Steps by whole triangles, so one or two leftover indices are dropped.
        for (uint32_t i = 0; i + 3 <= batch.indexCount; i += 3) {
            // Room is kept for three new vertices even if the triangle would reuse some. With
            // 65533 in the chunk the sum is 65536 and it fits; with 65534 it is 65537 and a new
            // chunk starts.
            if (chunk.indexCount == 0 || aligned_.size() - chunk.baseVertex + 3 > kChunkVertices) {
                if (chunk.indexCount > 0) chunks_.push_back(chunk);
                chunk = Chunk{b, static_cast<uint32_t>(aligned_.size()), static_cast<uint32_t>(streamIndices_.size()), 0};
                // A new stamp makes all earlier marks stale at once, without clearing the table.
                ++stamp;
            }
            // Triangles 0 1 2 and 2 1 3 in a fresh chunk copy four vertices, not six, and give the
            // local indices 0 1 2 2 1 3.
            for (int k = 0; k < 3; ++k) {
                const size_t source = batch.firstVertex + static_cast<uint32_t>(from[i + k]);
                if (chunkOfVertex_[source] != stamp) {
                    chunkOfVertex_[source] = stamp;
                    localIndexOfVertex_[source] = static_cast<uint16_t>(aligned_.size() - chunk.baseVertex);
                    const RenderVertex vertex = aligned_[source];
                    aligned_.push_back(vertex);
                }
                streamIndices_.push_back(localIndexOfVertex_[source]);
            }
            chunk.indexCount += 3;
        }
        if (chunk.indexCount > 0) chunks_.push_back(chunk);
    }
}

// DISABLE is tested after the mapping, so a pair that maps to it switches blending off too.
void GlesRenderer::applyBlend(const BlendFunc& requested) {
    const BlendFunc blend = requested.forStraightSources();
    if (blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
        return;
    }
    // Source alpha 0.5 over target alpha 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75, whatever the
    // colour factors are.
    glEnable(GL_BLEND);
    // Alpha accumulates as source over target on every factor pair, as in our rasteriser.
    glBlendFuncSeparate(blendFactor(blend.src), blendFactor(blend.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The caller has run prepare(), bound the target framebuffer and set the viewport. The counters
// are reset first, so a pass that ends early reports no draw calls.
void GlesRenderer::drawBatchesToTarget(const Renderer& drawList, int targetWidth, int targetHeight) {
    lastDrawCalls_ = 0;
    lastBatches_ = static_cast<uint32_t>(drawList.batches().size());
    buildStream(drawList);
    if (chunks_.empty() || !program_.use(targetWidth, targetHeight)) return;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Must follow buildStream(), which may have appended chunk copies to aligned_.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(aligned_.size() * sizeof(RenderVertex)), aligned_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamIndices_.size() * sizeof(uint16_t)),
                 streamIndices_.data(), GL_STREAM_DRAW);
    // A new context starts with dithering on, which could move colours away from our rasteriser's.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glBlendEquation(GL_FUNC_ADD);
    glActiveTexture(GL_TEXTURE0);

    const PixelRect whole{0, 0, targetWidth, targetHeight};
    const std::vector<RenderBatch>& batches = drawList.batches();
    // Null makes the first chunk drawn set texture, blend and clip. Chunks cut from one batch
    // compare equal and change no state.
    const RenderBatch* previous = nullptr;
    GLuint texture = 0;
    for (const Chunk& chunk : chunks_) {
        const RenderBatch& batch = batches[chunk.batch];
        // Skipped before previous is updated, so the next batch is still compared with the state
        // GL really holds.
        if (batch.clip.empty()) continue;
        if (previous == nullptr || batch.texture != previous->texture)
            texture = batch.texture != nullptr ? textures_.bind(*batch.texture) : textures_.bindWhite();
        if (previous == nullptr || batch.blend != previous->blend) applyBlend(batch.blend);
        if (previous == nullptr || batch.clip != previous->clip) {
            if (batch.clip == whole) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                // On a target 100 rows high, a clip at y 10 with height 20 gets the box bottom 100
                // - 10 - 20 = 70.
                glEnable(GL_SCISSOR_TEST);
                // Scissor boxes count rows from the bottom.
                glScissor(batch.clip.x, targetHeight - batch.clip.y - batch.clip.height, batch.clip.width, batch.clip.height);
            }
        }
        previous = &batch;
        // A batch without a usable texture is not drawn, but previous already points at it because
        // its blend and clip were applied.
        if (texture == 0) continue;
        program_.pointAttributesAt(chunk.baseVertex);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(chunk.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<size_t>(chunk.firstIndex) * sizeof(uint16_t)));
        ++lastDrawCalls_;
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlesRenderer::drawFrame(const Renderer& drawList, const Color4B& clearColor) {
    if (!prepare()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, surfaceWidth_, surfaceHeight_);
    // glClear obeys the scissor box, so the test must be off for the whole surface to be cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f, clearColor.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawBatchesToTarget(drawList, drawList.targetWidth(), drawList.targetHeight());
}

// Reads whichever framebuffer is bound, so the caller binds the right one first.
Image GlesRenderer::readTarget(int width, int height) const {
    Image picture(width, height);
    if (picture.empty()) return picture;
    // RGBA rows are a multiple of four bytes, so this alignment adds no padding and the rows fill
    // the picture exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    // GL reads rows from the bottom up; pictures run from the top.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from both ends inwards. With 5 rows, 0 and 4 then 1 and 3 change places, and row
    // 2 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = picture.data() + static_cast<size_t>(top) * stride;
        uint8_t* b = picture.data() + static_cast<size_t>(bottom) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return picture;
}

Image GlesRenderer::readPixels() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return readTarget(surfaceWidth_, surfaceHeight_);
}

// Uploads the picture as a texture, draws over it and writes the result back. If the buffers
// cannot be made, the picture exceeds the texture limit or the framebuffer is incomplete, our
// rasteriser draws the same list instead.
void GlesRenderer::drawBatches(const Renderer& drawList, Image& picture) {
    if (picture.empty()) return;
    const int width = picture.width(), height = picture.height();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (!prepare() || width > maxSize || height > maxSize) {
        log("gles: a render texture of %d x %d is drawn by our rasteriser", width, height);
        SoftwareRasterizer(picture).drawBatches(drawList);
        return;
    }
    // The picture as the framebuffer starts: premultiplied, bottom row first.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> start(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = picture.data() + static_cast<size_t>(y) * stride;
        uint8_t* to = start.data() + static_cast<size_t>(height - 1 - y) * stride;
        for (size_t i = 0; i < stride; i += 4) {
            // Adding 127 rounds the division to nearest: colour 200 at alpha 128 is 25727 / 255,
            // stored as 100.
            const uint32_t a = from[i + 3];
            for (int c = 0; c < 3; ++c) to[i + c] = static_cast<uint8_t>((from[i + c] * a + 127) / 255);
            to[i + 3] = static_cast<uint8_t>(a);
        }
    }
    GLuint target = 0, framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    setTextureSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, start.data());
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glViewport(0, 0, width, height);
        drawBatchesToTarget(drawList, width, height);
        const Image drawn = readTarget(width, height);
        // Back to straight colour; clear pixels take their colour when the texture bleeds them.
        const uint8_t* from = drawn.data();
        uint8_t* to = picture.data();
        const size_t count = stride * static_cast<size_t>(height);
        for (size_t i = 0; i < count; i += 4) {
            // Alpha 0 would divide by zero, so those pixels become black. Colour 100 at alpha 128
            // gives 25564 / 128 = 199, so a trip from 200 can lose a step. Blending may leave
            // colour above alpha, as 200 at alpha 100, which gives 510 and is capped at 255.
            const uint32_t a = from[i + 3];
            for (int c = 0; c < 3; ++c)
                to[i + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (from[i + c] * 255u + a / 2) / a));
            to[i + 3] = static_cast<uint8_t>(a);
        }
    }
    // Runs whether or not the framebuffer was complete, so later drawing finds the surface and its
    // viewport in place.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glViewport(0, 0, surfaceWidth_, surfaceHeight_);
    // The picture has not been written to in this case, so the rasteriser starts from its original
    // pixels.
    if (!complete) {
        log("gles: no framebuffer for a render texture of %d x %d; drawn by our rasteriser", width, height);
        SoftwareRasterizer(picture).drawBatches(drawList);
    }
}

} // namespace engine
