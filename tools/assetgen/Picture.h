#pragma once
// A picture being drawn: an ARGB cairo image surface with its drawing context, owned together.
// Pictures are moved, never copied; the surface and the context die with the object.

#include <cairo.h>

#include <string>

namespace assetgen {

class Picture {
public:
    Picture() = default;
    // A transparent picture of the given size in pixels (one pixel is one design point).
    Picture(int width, int height);
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_; }
    // The drawing context; its state is saved and restored by the drawing helpers.
    cairo_t* cr() const { return cr_; }

    // Finishes pending drawing so the pixels can be read.
    void flush() const;
    // Writes the picture as PNG; false (and a log line) when the file cannot be written.
    bool writePng(const std::string& path) const;

private:
    void release();

    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// The smallest rectangle holding every pixel that is not fully transparent; a 1 x 1 rectangle at
// the centre when the picture is empty, so every frame keeps a texture area.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
PixelRect opaqueBounds(const Picture& picture);

} // namespace assetgen
