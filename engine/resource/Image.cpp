/*
 * Keeps a picture as packed RGBA bytes, four to a pixel, and moves it between memory, files and
 * PNG through libpng's simplified interface. Loading runs from initWithImageFile() to
 * initWithImageData(), which picks the decoder by the leading bytes; saving picks the encoder by
 * the file name. allocate() sets both sides and the buffer together, and failed loads clear all
 * three, so the sides and the buffer size agree. Pixel access and greyCopy() rely on that.
 */
#include "engine/resource/Image.h"

#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// A constructor cannot report a refused size: the image is then empty, which callers have to
// check.
Image::Image(int width, int height, Color4B fill) {
    if (!allocate(width, height)) return;
    // allocate() clears to transparent black already.
    if (fill.r == 0 && fill.g == 0 && fill.b == 0 && fill.a == 0) return;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

// The sides are limited first and multiplied in 64 bits, so the product cannot overflow. assign()
// zeroes the whole buffer even when it held an earlier picture.
bool Image::allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<int64_t>(width) * height > kMaxPixels) {
        width_ = height_ = 0;
        pixels_.clear();
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return true;
}

// Each size test comes before the bytes are read, so short data ends as Unknown. The data must not
// be null once size reaches 3.
Image::Format Image::detectFormat(const uint8_t* data, size_t size) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return Format::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

bool Image::initWithImageData(const uint8_t* data, size_t size, int64_t maxPixels) {
    // The old picture goes first: after a failed load the image is empty and never shows the
    // previous one.
    width_ = height_ = 0;
    pixels_.clear();
    if (data == nullptr || size == 0) {
        log("image: no data to decode");
        return false;
    }
    switch (detectFormat(data, size)) {
    case Format::Png: return decodePng(data, size, std::min(maxPixels, kMaxPixels));
    case Format::Jpeg: return decodeJpeg(data, size, std::min(maxPixels, kMaxPixels));
    default:
        log("image: unknown picture format (%zu bytes)", size);
        return false;
    }
}

bool Image::initWithImageFile(const std::string& filename) {
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(filename);
    if (fullPath.empty()) {
        log("image: file not found: %s", filename.c_str());
        width_ = height_ = 0;
        pixels_.clear();
        return false;
    }
    std::vector<uint8_t> bytes = files.getDataFromFile(fullPath);
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log("image: cannot decode %s", fullPath.c_str());
        return false;
    }
    return true;
}

bool Image::decodePng(const uint8_t* data, size_t size, int64_t maxPixels) {
    png_image png;
    // libpng wants the structure zeroed, with the version set, before the first call.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        log("image: bad PNG: %s", png.message);
        return false;
    }
    // Makes libpng convert palette, grey and 16-bit pictures to 8-bit RGBA. It has to follow the
    // begin call, which stores the file's own format here.
    png.format = PNG_FORMAT_RGBA;
    // Only the header has been read so far, so an oversized picture is refused before its pixels
    // get memory. The sides are compared unsigned, before the casts to int.
    if (png.width > static_cast<png_uint_32>(kMaxSide) || png.height > static_cast<png_uint_32>(kMaxSide) ||
        static_cast<int64_t>(png.width) * static_cast<int64_t>(png.height) > maxPixels ||
        !allocate(static_cast<int>(png.width), static_cast<int>(png.height))) {
        log("image: PNG of %ux%u is too large", png.width, png.height);
        // After a successful begin libpng holds read state that the finish call would release;
        // leaving without that call means freeing it here.
        png_image_free(&png);
        width_ = height_ = 0;
        pixels_.clear();
        return false;
    }
    // A stride of 0 means tightly packed rows, width * 4 bytes each, which is how allocate() sizes
    // the buffer. Rows written before an error are thrown away below.
    if (!png_image_finish_read(&png, nullptr, pixels_.data(), 0, nullptr)) {
        log("image: bad PNG data: %s", png.message);
        png_image_free(&png);
        width_ = height_ = 0;
        pixels_.clear();
        return false;
    }
    return true;
}

// An empty result stands for failure, or for an empty image; saveToFile() relies on this.
std::vector<uint8_t> Image::encodePng() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width_);
    png.height = static_cast<png_uint_32>(height_);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
        log("image: cannot encode PNG: %s", png.message);
        return out;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels_.data(), 0, nullptr)) {
        log("image: cannot encode PNG: %s", png.message);
        out.clear();
        return out;
    }
    // The second call stores the number of bytes really written in size.
    out.resize(size);
    return out;
}

// Outside the picture reads as transparent black, so callers may probe past the edges; setPixel()
// likewise ignores such positions.
Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color4B color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

Image Image::greyCopy() const {
    Image grey;
    grey.width_ = width_;
    grey.height_ = height_;
    grey.pixels_ = pixels_;
    for (size_t i = 0; i + 3 < grey.pixels_.size(); i += 4) {
        // The weights add up to 1, so grey keeps its value, while pure red gives 76.245 and is
        // stored as 76. The min guards the cast against rounding above 255. Alpha is not touched.
        float luminance = 0.299f * grey.pixels_[i] + 0.587f * grey.pixels_[i + 1] + 0.114f * grey.pixels_[i + 2];
        uint8_t value = static_cast<uint8_t>(std::min(255L, std::lround(luminance)));
        grey.pixels_[i] = grey.pixels_[i + 1] = grey.pixels_[i + 2] = value;
    }
    return grey;
}

bool Image::saveToFile(const std::string& fullPath) const {
    if (empty()) {
        log("image: nothing to save to %s", fullPath.c_str());
        return false;
    }
    // Lowered only for the comparison, so "Photo.JPG" is written as JPEG under its own name. Names
    // with other endings, or none, get PNG.
    std::string lower = fullPath;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool jpeg = lower.ends_with(".jpg") || lower.ends_with(".jpeg");
    std::vector<uint8_t> bytes = jpeg ? encodeJpeg() : encodePng();
    if (bytes.empty()) return false;
    if (!FileUtils::getInstance().writeDataToFile(bytes, fullPath)) {
        log("image: cannot write %s", fullPath.c_str());
        return false;
    }
    return true;
}

} // namespace engine
