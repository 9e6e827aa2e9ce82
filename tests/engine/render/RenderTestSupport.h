#pragma once
// Helpers of the drawing tests: a resource root with generated pictures and atlases, and pixel
// queries on drawn pictures.

#include "engine/base/Geometry.h"
#include "engine/resource/Image.h"
#include "support/ScopedResourceRoot.h"

#include <string>
#include <vector>

namespace rendertest {

// A fresh resource root with the search path "res" (support/ScopedResourceRoot.h) that also
// empties the texture and frame caches before and after.
class ScopedResourceRoot : public testsupport::ScopedResourceRoot {
public:
    ScopedResourceRoot();
    ~ScopedResourceRoot();
    ScopedResourceRoot(const ScopedResourceRoot&) = delete;
    ScopedResourceRoot& operator=(const ScopedResourceRoot&) = delete;

    // Writes the picture as PNG under res/.
    void writePng(const std::string& name, const engine::Image& image) const;
    void writeText(const std::string& name, const std::string& text) const;
    // res/ + name, the full path.
    std::string fullPath(const std::string& name) const { return file("res/" + name); }
};

// A picture of one colour.
engine::Image solidImage(int width, int height, engine::Color4B color);

// An atlas entry: name, position in the texture, picture size, turned or not, offset, untrimmed size.
struct AtlasFrame {
    std::string name;
    engine::Rect frame;
    bool rotated = false;
    engine::Vec2 offset;
    engine::Size sourceSize;
};
// The text of a format-2 atlas naming the texture file.
std::string atlasPlist(const std::vector<AtlasFrame>& frames, const std::string& textureFile,
                       engine::Size textureSize);

// Pixel at (x, y) in design points of a picture drawn with one pixel per point (y up).
engine::Color4B pixelAtPoint(const engine::Image& image, int x, int y);

// True when every pixel whose centre lies in the design-point box has the colour, and (when
// outsideColor is given) the ring of pixels just outside the box has the other colour.
bool boxHasColor(const engine::Image& image, const engine::Rect& box, engine::Color4B inside);
bool ringHasColor(const engine::Image& image, const engine::Rect& box, engine::Color4B outside);

bool nearColor(engine::Color4B a, engine::Color4B b, int tolerance);

// How far two pictures of one size are apart: the share of pixels whose colour channels all lie
// within the tolerance, and the largest difference seen (alpha too, when asked). Pictures of
// different sizes share nothing.
struct PictureDifference {
    double matchingShare = 0;
    int largest = 0;
};
PictureDifference comparePictures(const engine::Image& a, const engine::Image& b, int tolerance,
                                  bool withAlpha = false);

} // namespace rendertest
