#pragma once
// What turns a frame's draw list into pixels on the phone's GL surface. The phone backend
// collects each frame's draw list and hands it here; the painter owns every GL object (shaders,
// buffers, uploaded textures).
//
// The phone destroys the GL context when the app goes to the background and makes a new one
// when it returns: contextLost() then forgets the old objects without touching GL (they died
// with their context), and contextCreated() makes them anew in the new context.
//
// All calls come on the render thread with the context current (contextLost excepted).

#include "engine/render/Renderer.h"

namespace engine {

class SurfacePainter {
public:
    virtual ~SurfacePainter() = default;
    // A new context is current: make the GL objects. False, with a log line, when it cannot.
    virtual bool contextCreated() = 0;
    // The context and everything made in it are gone.
    virtual void contextLost() = 0;
    // The surface is this many pixels.
    virtual void resize(int width, int height) = 0;
    // Draws the frame's draw list over the whole surface.
    virtual void paint(const Renderer& frame) = 0;
};

} // namespace engine
