/*
 * Builds an OpenGL ES 2 context on an EGL display that needs no window system, with a pbuffer as
 * its drawing surface. create() finds a display, registers as one of its users, then makes the
 * context and surface; makeCurrent() must follow on the drawing thread before any GL call.
 * Contexts on the same display share it through a locked count of users, and the destructor that
 * brings the count to zero terminates it.
 */
#include "support/HeadlessGlesContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace testsupport {

namespace {

// Matches whole names in a space-separated list, since a plain search would also hit the start of
// a longer name. Looking for "ab" in "abc ab", the first hit fails because 'c' follows, and the
// second succeeds at the end of the string.
bool hasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + length, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// A display on a platform that needs no window system: surfaceless first, else the first device.
EGLDisplay headlessDisplay(std::string* platform) {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The platform call is itself an extension, so it is looked up at run time; without it neither
    // platform can be reached.
    if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // A display handle alone does not prove that the platform works, so a failed
        // initialisation falls through to the device platform.
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE) {
            *platform = "surfaceless";
            return display;
        }
    }
    if (hasExtension(clientExtensions, "EGL_EXT_platform_device")) {
        auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
        // At most eight devices are tried, and the first whose display initialises is used.
        EGLDeviceEXT devices[8];
        EGLint count = 0;
        if (queryDevices != nullptr && queryDevices(8, devices, &count) == EGL_TRUE) {
            for (EGLint i = 0; i < count; ++i) {
                EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
                if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE) {
                    *platform = "device";
                    return display;
                }
            }
        }
    }
    return EGL_NO_DISPLAY;
}

// EGL does not count initialisations: one terminate ends the display for every context on it.
// So the last context of a display terminates it.
std::mutex displayUsersLock;
std::map<EGLDisplay, int> displayUsers;

void addDisplayUser(EGLDisplay display) {
    std::lock_guard<std::mutex> lock(displayUsersLock);
    // A display not yet in the map starts at 0, so its first user makes it 1.
    ++displayUsers[display];
}

// Returns true only for the last user: with two contexts the count goes from 2 to 1 and the
// display stays, then from 1 to 0 and the caller must terminate it.
bool removeDisplayUser(EGLDisplay display) {
    std::lock_guard<std::mutex> lock(displayUsersLock);
    if (--displayUsers[display] > 0) return false;
    displayUsers.erase(display);
    return true;
}

} // namespace

std::unique_ptr<HeadlessGlesContext> HeadlessGlesContext::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "headless gles: unusable size %d x %d\n", width, height);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used. From here on each early return
    // destroys the half-made object, and its destructor frees whatever exists by then.
    std::unique_ptr<HeadlessGlesContext> made(new HeadlessGlesContext());
    made->width_ = width;
    made->height_ = height;
    EGLDisplay display = headlessDisplay(&made->platform_);
    if (display == EGL_NO_DISPLAY) {
        std::fprintf(stderr, "headless gles: EGL has neither the surfaceless nor the device platform\n");
        return nullptr;
    }
    made->display_ = display;
    // Counted before the steps that may fail, because the destructor gives up one use whenever
    // display_ is set.
    addDisplayUser(display);
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (eglChooseConfig(display, configAttributes, &config, 1, &configs) != EGL_TRUE || configs < 1) {
        std::fprintf(stderr, "headless gles: no 8-bit RGBA pbuffer configuration for OpenGL ES 2\n");
        return nullptr;
    }
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        std::fprintf(stderr, "headless gles: EGL offers no OpenGL ES\n");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    made->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (made->context_ == EGL_NO_CONTEXT) {
        std::fprintf(stderr, "headless gles: cannot make an OpenGL ES 2 context (EGL error 0x%x)\n", eglGetError());
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    made->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (made->surface_ == EGL_NO_SURFACE) {
        std::fprintf(stderr, "headless gles: cannot make a %d x %d pbuffer (EGL error 0x%x)\n", width, height, eglGetError());
        return nullptr;
    }
    return made;
}

HeadlessGlesContext::~HeadlessGlesContext() {
    // No display was found, so no use was counted and there is nothing to release.
    if (display_ == nullptr) return;
    EGLDisplay display = static_cast<EGLDisplay>(display_);
    // EGL puts off destroying a context while it is current, so it is released first. Another
    // context that is current on this thread is left alone.
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_)) releaseCurrent();
    if (surface_ != nullptr) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    if (context_ != nullptr) eglDestroyContext(display, static_cast<EGLContext>(context_));
    if (removeDisplayUser(display)) eglTerminate(display);
}

bool HeadlessGlesContext::makeCurrent() {
    EGLDisplay display = static_cast<EGLDisplay>(display_);
    // The bound API is a per-thread setting, and the drawing thread need not be the one that ran
    // create().
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE ||
        eglMakeCurrent(display, static_cast<EGLSurface>(surface_), static_cast<EGLSurface>(surface_),
                       static_cast<EGLContext>(context_)) != EGL_TRUE) {
        std::fprintf(stderr, "headless gles: cannot make the context current (EGL error 0x%x)\n", eglGetError());
        return false;
    }
    // glGetString needs a current context, so the name can be read only here, not in create().
    if (renderer_.empty()) {
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        renderer_ = name != nullptr ? name : "";
    }
    return true;
}

void HeadlessGlesContext::releaseCurrent() {
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

} // namespace testsupport
