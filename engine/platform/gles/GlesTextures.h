#pragma once
// The textures of one OpenGL ES context: each engine texture is uploaded once (again only after
// its pixels change) and its GL texture kept in the texture's backend slot, so every frame after
// the first draws without uploads. A texture whose slot holds another context's (or another
// backend's) copy is uploaded anew.
//
// GL names are deleted only inside calls made with the context current: a texture that goes
// away between frames hands its name back, and the next upload deletes it. After the context is
// lost, forget() drops every name without a GL call (they went with the context); the textures
// are uploaded again on their next use.
//
// Main thread only (the thread the context is current on).

#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>

namespace engine {

class GlesTextures {
public:
    GlesTextures();
    // Deletes every GL texture made: the context must be current, unless forget() came since.
    ~GlesTextures();
    GlesTextures(const GlesTextures&) = delete;
    GlesTextures& operator=(const GlesTextures&) = delete;

    // The GL texture showing the texture's current pixels, bound to GL_TEXTURE_2D; 0 (with one
    // log line per texture) when it cannot be made, for example when it is larger than the
    // context allows.
    GLuint bind(const Texture2D& texture);
    // A 1 x 1 opaque white texture, bound: untextured triangles draw with their colour alone.
    GLuint bindWhite();
    // Deletes the names handed back since the last call.
    void deleteRetired();

    // The context was lost: forget every name without a GL call.
    void forget();

    // Uploads of pixels since this object was made (for tests of the cache).
    uint64_t uploadCount() const { return uploads_; }

private:
    struct Names;
    class Handle;

    GLuint upload(const Texture2D& texture, Handle* handle);

    std::shared_ptr<Names> names_;
    GLuint white_ = 0;
    GLint maxSize_ = 0;
    uint64_t uploads_ = 0;
};

// Sets the filtering and edge mode every texture of ours uses (linear, clamped to the edge: the
// only mode OpenGL ES 2 allows for sizes that are not powers of two) on the bound texture.
void setTextureSampling();

} // namespace engine
