/*
 * Builds the inputs of drawing tests and judges the pictures they produce. The resource root
 * writes PNG and text files below its res folder and empties the shared frame and texture caches
 * at both ends of its life, so one test's pictures do not reach the next. The atlas writer turns
 * frame records into plist text that can be stored through the same root. The remaining functions
 * read finished pictures: the box and ring checks go through pixelAtPoint and so count y upwards,
 * while comparePictures walks the raw bytes of both images in storage order.
 */
#include "RenderTestSupport.h"

#include "engine/base/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace rendertest {

using namespace engine;

ScopedResourceRoot::ScopedResourceRoot() : testsupport::ScopedResourceRoot({"res"}, "renderres-") {
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
}

// Runs before the base class destructor, so the caches are emptied while the base part of the root
// still exists.
ScopedResourceRoot::~ScopedResourceRoot() {
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().unbindAllImageAsync();
    TextureCache::getInstance().removeAllTextures();
}

void ScopedResourceRoot::writePng(const std::string& name, const Image& image) const {
    std::vector<uint8_t> png = image.encodePng();
    // Built from a pair of iterators because PNG data contains zero bytes, which a C string
    // conversion would cut at.
    write("res/" + name, std::string(png.begin(), png.end()));
}

void ScopedResourceRoot::writeText(const std::string& name, const std::string& text) const {
    write("res/" + name, text);
}

Image solidImage(int width, int height, Color4B color) { return Image(width, height, color); }

std::string atlasPlist(const std::vector<AtlasFrame>& frames, const std::string& textureFile, Size textureSize) {
    // Whole floats print without a fraction, so 64 becomes "64" and 0.5 stays "0.5"; %g keeps six
    // significant digits.
    auto number = [](float v) {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(v));
        return std::string(buffer);
    };
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (const AtlasFrame& f : frames) {
        // Only the width decides: a source width of 0 means untrimmed, and the frame's own size is
        // written instead.
        Size source = f.sourceSize.width > 0 ? f.sourceSize : f.frame.size;
        text += "<key>" + f.name + "</key><dict>";
        text += "<key>frame</key><string>{{" + number(f.frame.origin.x) + "," + number(f.frame.origin.y) + "},{" +
                number(f.frame.size.width) + "," + number(f.frame.size.height) + "}}</string>";
        text += "<key>offset</key><string>{" + number(f.offset.x) + "," + number(f.offset.y) + "}</string>";
        text += std::string("<key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>");
        text += "<key>sourceSize</key><string>{" + number(source.width) + "," + number(source.height) + "}</string>";
        text += "</dict>\n";
    }
    text += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>";
    text += "<key>textureFileName</key><string>" + textureFile + "</string>";
    text += "<key>size</key><string>{" + number(textureSize.width) + "," + number(textureSize.height) + "}</string>";
    text += "</dict></dict></plist>\n";
    return text;
}

// Flips y, since image rows count from the top: in a picture 150 high, y = 0 reads row 149.
Color4B pixelAtPoint(const Image& image, int x, int y) { return image.pixelAt(x, image.height() - 1 - y); }

bool nearColor(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

PictureDifference comparePictures(const Image& a, const Image& b, int tolerance, bool withAlpha) {
    PictureDifference result;
    // Returns share 0 but also largest 0, so a caller has to check the share to notice a size
    // mismatch. Ruling out empty pictures also keeps the division below from dividing by zero.
    if (a.empty() || a.width() != b.width() || a.height() != b.height()) return result;
    size_t matching = 0;
    const size_t count = static_cast<size_t>(a.width()) * static_cast<size_t>(a.height());
    const int channels = withAlpha ? 4 : 3;
    for (size_t i = 0; i < count; ++i) {
        int worst = 0;
        // A pixel counts by its worst channel: differences of 5, 13 and 0 miss a tolerance of 12.
        for (int c = 0; c < channels; ++c) worst = std::max(worst, std::abs(a.data()[i * 4 + c] - b.data()[i * 4 + c]));
        result.largest = std::max(result.largest, worst);
        if (worst <= tolerance) ++matching;
    }
    result.matchingShare = static_cast<double>(matching) / static_cast<double>(count);
    return result;
}

bool boxHasColor(const Image& image, const Rect& box, Color4B inside) {
    // The upper edges are exclusive, so a box from 10 to 20 covers pixels 10 to 19; an empty box
    // passes.
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x)
            if (pixelAtPoint(image, x, y) != inside) return false;
    return true;
}

bool ringHasColor(const Image& image, const Rect& box, Color4B outside) {
    // For a box from 10 to 20 the ring lies at 9 and 20, as the maximum is already the first pixel
    // outside.
    int x0 = static_cast<int>(box.getMinX()) - 1, x1 = static_cast<int>(box.getMaxX());
    int y0 = static_cast<int>(box.getMinY()) - 1, y1 = static_cast<int>(box.getMaxY());
    for (int x = x0; x <= x1; ++x) {
        // Ring pixels beyond the picture are skipped, so a box filling the whole picture passes
        // with nothing compared.
        if (x < 0 || x >= image.width()) continue;
        if (y0 >= 0 && pixelAtPoint(image, x, y0) != outside) return false;
        if (y1 < image.height() && pixelAtPoint(image, x, y1) != outside) return false;
    }
    for (int y = y0; y <= y1; ++y) {
        if (y < 0 || y >= image.height()) continue;
        if (x0 >= 0 && pixelAtPoint(image, x0, y) != outside) return false;
        if (x1 < image.width() && pixelAtPoint(image, x1, y) != outside) return false;
    }
    return true;
}

} // namespace rendertest
