#pragma once
// An OpenGL ES 2 context without any display, for the tests of the phone's drawing path: Mesa's
// EGL on its surfaceless platform (or, where that is missing, its device platform), drawing with
// its software rasteriser into a pbuffer surface of a chosen size. The same helper serves the
// C++ tests and the native helper of the JVM test of the phone path; the phone's library never
// links it (on a phone the GL view makes the context).
//
// Usage: `auto context = HeadlessGlesContext::create(540, 960);` (null, with a line on stderr,
// when EGL offers no such context), then makeCurrent() on the thread that draws. The context is
// released and destroyed with the object. Several may live at once (a lost context and its
// successor).

#include <memory>
#include <string>

namespace testsupport {

class HeadlessGlesContext {
public:
    static std::unique_ptr<HeadlessGlesContext> create(int width, int height);
    ~HeadlessGlesContext();
    HeadlessGlesContext(const HeadlessGlesContext&) = delete;
    HeadlessGlesContext& operator=(const HeadlessGlesContext&) = delete;

    // Makes the context and its surface current on the calling thread; false on failure.
    bool makeCurrent();
    // Leaves the calling thread without a current context.
    void releaseCurrent();

    int width() const { return width_; }
    int height() const { return height_; }
    // "surfaceless" or "device": the EGL platform in use.
    const std::string& platformName() const { return platform_; }
    // The GL renderer's name (for example "llvmpipe ..."), read when first made current.
    const std::string& rendererName() const { return renderer_; }

private:
    HeadlessGlesContext() = default;

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string platform_;
    std::string renderer_;
};

} // namespace testsupport
