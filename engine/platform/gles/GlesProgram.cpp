/*
 * Compiles and links the shader pair and sets the GL state that RenderVertex data is drawn with. A
 * drawing pass calls use() once, which builds the program if there is none, then
 * pointAttributesAt() before each draw. The fixed attribute slots below tie the shaders, the
 * enabled arrays and the vertex layout together. A failed build is remembered, and use() then
 * returns false until forget() clears it.
 */
#include "engine/platform/gles/GlesProgram.h"

#include "engine/base/Log.h"
#include "engine/render/RenderVertex.h"

#include <cstddef>
#include <string>

namespace engine {

namespace {

constexpr GLuint kPosition = 0;
constexpr GLuint kColor = 1;
constexpr GLuint kTexCoord = 2;

// u_pixelToClip carries the scale in xy and the offset in zw, so one uniform maps pixels to clip
// space.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_pixelToClip;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_pixelToClip.xy + u_pixelToClip.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Texture coordinates need more than half floats on large atlases; phones without high precision
// in fragment shaders get what they have.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The reported length counts the closing zero and may be 0, so the buffer keeps at least one
// character. Returning through c_str() cuts the text at its first zero.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.c_str();
}

// Returns 0 on failure with the shader object already deleted, so the caller has nothing to free.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    if (shader == 0) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        log("gles: the %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
            infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlesProgram::~GlesProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

// With the name at 0 the destructor makes no GL call, and clearing the failure gives the new
// context its own try.
void GlesProgram::forget() {
    program_ = 0;
    failed_ = false;
}

bool GlesProgram::build() {
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    // Both shaders are compiled before either result is tested, so errors in both reach the log in
    // one run.
    GLuint program = vertex != 0 && fragment != 0 ? glCreateProgram() : 0;
    if (program != 0) {
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Attribute slots take effect only at linking, so they must be bound before glLinkProgram.
        glBindAttribLocation(program, kPosition, "a_position");
        glBindAttribLocation(program, kColor, "a_color");
        glBindAttribLocation(program, kTexCoord, "a_texCoord");
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            log("gles: the shader program does not link: %s", infoLog(program, true).c_str());
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Attached shaders live on with the program; these names are not needed again.
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    if (program == 0) return false;
    // The members change only after a successful link; a failed build leaves program_ at 0 and is
    // not counted.
    program_ = program;
    pixelToClip_ = glGetUniformLocation(program, "u_pixelToClip");
    sampler_ = glGetUniformLocation(program, "u_texture");
    ++builds_;
    return true;
}

bool GlesProgram::use(int targetWidth, int targetHeight) {
    if (program_ == 0) {
        // A program that did not build is not tried again every frame.
        if (failed_ || !build()) {
            failed_ = true;
            return false;
        }
    }
    glUseProgram(program_);
    // A size of 0 or less becomes 1 to avoid dividing by zero. On a 200 x 100 target the scale is
    // 0.01 and -0.02, so pixel (200, 100) lands on (1, -1), the bottom right corner.
    const float width = targetWidth > 0 ? static_cast<float>(targetWidth) : 1.0f;
    const float height = targetHeight > 0 ? static_cast<float>(targetHeight) : 1.0f;
    // Pixel rows run down, clip space up: row 0 is the top of the target.
    glUniform4f(pixelToClip_, 2.0f / width, -2.0f / height, -1.0f, 1.0f);
    // The sampler reads texture unit 0, the unit GlesRenderer makes active before it binds
    // textures.
    glUniform1i(sampler_, 0);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    return true;
}

// OpenGL ES 2 draw calls take no base vertex, so the attribute pointers move instead and a chunk's
// indices count from 0. With 20-byte vertices, a chunk starting at vertex 100 reads from byte
// 2000.
void GlesProgram::pointAttributesAt(uint32_t firstVertex) const {
    const auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
    const size_t base = static_cast<size_t>(firstVertex) * sizeof(RenderVertex);
    // While an array buffer is bound, GL takes these pointers as byte offsets into it.
    auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderVertex, position)));
    // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(RenderVertex, color)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderVertex, texCoord)));
}

} // namespace engine
