#pragma once
// A decoded picture in memory: RGBA, 8 bits per channel, straight (not premultiplied) alpha,
// rows from the top. Reads PNG and JPEG, writes PNG and JPEG. Plain value type, safe to make on
// a worker thread (the background texture loads decode here).

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    enum class Format { Unknown,
                        Png,
                        Jpeg };

    // Pictures larger than this on either side are refused: a hostile header must not make us
    // allocate gigabytes.
    static constexpr int kMaxSide = 16384;
    // Nor more pixels than this in all (a quarter of a gigabyte decoded).
    static constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;

    Image() = default;
    // A picture of the size filled with one colour; empty when the size is not positive.
    Image(int width, int height, Color4B fill = Color4B(0, 0, 0, 0));

    // Decodes PNG or JPEG bytes (told apart by their signature). On failure logs, leaves the
    // image empty and returns false. A picture whose header names more than maxPixels (never
    // more than kMaxPixels) is refused before its pixels are decoded or allocated.
    bool initWithImageData(const uint8_t* data, size_t size, int64_t maxPixels = kMaxPixels);
    // Reads the file (a full path or a name on the search paths) and decodes it.
    bool initWithImageFile(const std::string& filename);

    bool empty() const { return width_ <= 0 || height_ <= 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // width * height * 4 bytes, row after row from the top.
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // The pixel at (x, y) counted from the top-left; transparent black outside.
    Color4B pixelAt(int x, int y) const;
    void setPixel(int x, int y, Color4B color);

    // A copy with every pixel turned grey by its luminance (0.299, 0.587, 0.114), alpha kept.
    Image greyCopy() const;

    // Encoded bytes; empty on failure. JPEG drops alpha (quality 1..100).
    std::vector<uint8_t> encodePng() const;
    std::vector<uint8_t> encodeJpeg(int quality = 90) const;
    // Writes the picture atomically; the format follows the extension (".jpg"/".jpeg" is JPEG,
    // anything else PNG). Returns false and logs on failure.
    bool saveToFile(const std::string& fullPath) const;

    static Format detectFormat(const uint8_t* data, size_t size);

private:
    bool decodePng(const uint8_t* data, size_t size, int64_t maxPixels);
    bool decodeJpeg(const uint8_t* data, size_t size, int64_t maxPixels);
    bool allocate(int width, int height);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace engine
