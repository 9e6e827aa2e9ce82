/*
 * Chooses the drawer through one program-wide pointer, falling back to a built-in rasterising
 * drawer while it is null.
 */
#include "engine/render/PictureDrawer.h"

#include "engine/render/SoftwareRasterizer.h"

namespace engine {

namespace {

class RasterizerPictureDrawer : public PictureDrawer {
public:
    // A fresh rasteriser wraps each picture, so the shared drawer keeps no state between calls.
    void drawBatches(const Renderer& drawList, Image& picture) override { SoftwareRasterizer(picture).drawBatches(drawList); }
};

RasterizerPictureDrawer rasterizerDrawer;
PictureDrawer* installedDrawer = nullptr;

} // namespace

// Chosen anew per call; a kept reference would miss a later setPictureDrawer.
PictureDrawer& currentPictureDrawer() { return installedDrawer != nullptr ? *installedDrawer : rasterizerDrawer; }

void setPictureDrawer(PictureDrawer* drawer) { installedDrawer = drawer; }

} // namespace engine
