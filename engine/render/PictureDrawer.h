#pragma once
// Who draws a render texture's draw list into its picture. Our rasteriser does by default, so a
// render texture works with every backend and without a display; a backend that draws the screen
// with a graphics library installs its own drawer while it is open, so that render textures are
// drawn the way the screen is (the phone's OpenGL ES renderer draws them into a framebuffer and
// reads the picture back).
//
// Main thread only. The installed drawer is not owned: whoever installs it removes it (null)
// before it goes.

#include "engine/render/Renderer.h"
#include "engine/resource/Image.h"

namespace engine {

class PictureDrawer {
public:
    virtual ~PictureDrawer() = default;
    // Draws every batch of the draw list, in order, over what the picture holds (the draw list
    // was collected for the picture's size; pixel rows from the top, straight alpha).
    virtual void drawBatches(const Renderer& drawList, Image& picture) = 0;
};

// The drawer in use: the installed one, or our rasteriser.
PictureDrawer& currentPictureDrawer();
// Installs a drawer; null goes back to our rasteriser.
void setPictureDrawer(PictureDrawer* drawer);

} // namespace engine
