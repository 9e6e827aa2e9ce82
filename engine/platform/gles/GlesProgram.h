#pragma once
// The one shader program every batch is drawn with: positions in target pixels mapped onto the
// target, the texel multiplied by the vertex colour (straight alpha; untextured triangles sample
// a white texel). Vertices are RenderVertex as they are: two floats, four bytes, two floats.
//
// Built on first use with the context current; forget() drops it without a GL call after the
// context is lost, and the next use builds it again.

#include <GLES2/gl2.h>

#include <cstdint>

namespace engine {

class GlesProgram {
public:
    GlesProgram() = default;
    // Deletes the program: the context must be current, unless forget() came since.
    ~GlesProgram();
    GlesProgram(const GlesProgram&) = delete;
    GlesProgram& operator=(const GlesProgram&) = delete;

    // Builds the program when needed and makes it current, mapping pixel (0, 0) of a target of
    // the size to its top-left corner. False, with a log line, when it does not build.
    bool use(int targetWidth, int targetHeight);
    // Points the vertex attributes at the bound array buffer, from the vertex of the index on.
    void pointAttributesAt(uint32_t firstVertex) const;

    void forget();
    // Times the program was built (for tests of the lost context).
    uint64_t buildCount() const { return builds_; }

private:
    bool build();

    GLuint program_ = 0;
    GLint pixelToClip_ = -1;
    GLint sampler_ = -1;
    bool failed_ = false;
    uint64_t builds_ = 0;
};

} // namespace engine
