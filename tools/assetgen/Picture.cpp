/*
 * Owns a cairo surface and its context as one movable unit, and reads finished pixels back out.
 * Both readers, writePng and opaqueBounds, flush first, because cairo may hold drawing back until
 * then. A failed construction leaves both pointers null, and writePng answers false for such a
 * picture.
 */
#include "Picture.h"

#include "engine/base/Log.h"

#include <cstdint>
#include <utility>

namespace assetgen {

Picture::Picture(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        engine::log("assetgen: cannot make a %d x %d picture", width, height);
        // Both pointers end up null while width_ and height_ keep the requested size, so success
        // shows in valid(), not in the dimensions.
        release();
        return;
    }
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Picture::~Picture() { release(); }

// Emptying the source leaves its destructor with nothing to free, so the surface and context are
// destroyed once.
Picture::Picture(Picture&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      surface_(std::exchange(other.surface_, nullptr)), cr_(std::exchange(other.cr_, nullptr)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        release();
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        surface_ = std::exchange(other.surface_, nullptr);
        cr_ = std::exchange(other.cr_, nullptr);
    }
    return *this;
}

void Picture::release() {
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
}

void Picture::flush() const {
    if (surface_ != nullptr) cairo_surface_flush(surface_);
}

bool Picture::writePng(const std::string& path) const {
    if (surface_ == nullptr) return false;
    flush();
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        engine::log("assetgen: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

PixelRect opaqueBounds(const Picture& picture) {
    picture.flush();
    const int w = picture.width();
    const int h = picture.height();
    const int stride = cairo_image_surface_get_stride(picture.surface());
    const unsigned char* data = cairo_image_surface_get_data(picture.surface());
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // An ARGB32 pixel is one native-endian 32-bit word with alpha in the top byte, so the
            // shift works on either byte order.
            if ((row[x] >> 24) == 0) continue;
            if (x < minX) minX = x;
            if (x > maxX) maxX = x;
            if (y < minY) minY = y;
            if (y > maxY) maxY = y;
        }
    }
    if (maxX < 0) return PixelRect{w / 2, h / 2, 1, 1};
    // The maxima are inclusive: columns 3 to 5 give a width of 5 - 3 + 1 = 3.
    return PixelRect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

} // namespace assetgen
