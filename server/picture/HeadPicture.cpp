/*
 * Turns uploaded bytes into a PNG no larger than the head size. The bytes themselves decide which
 * decoder runs, the decoded picture is shrunk if either side is too long, and the result is
 * encoded afresh. A failure to decode or to encode ends in an empty optional, so a caller never
 * gets a partial picture.
 */
#include "server/picture/HeadPicture.h"

#include "engine/base/Log.h"
#include "engine/resource/GifImage.h"
#include "engine/resource/Image.h"
#include "server/protocol/PictureKind.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gameserver {

namespace {

// Shrinks the picture to width x height by averaging each target pixel's box of source
// pixels, weighted by alpha, so transparent pixels lend no colour to their neighbours.
engine::Image shrink(const engine::Image& source, int width, int height) {
    engine::Image target(width, height);
    const double stepX = static_cast<double>(source.width()) / width;
    const double stepY = static_cast<double>(source.height()) / height;
    for (int y = 0; y < height; ++y) {
        const int top = static_cast<int>(std::floor(y * stepY));
        // Boxes meet without gaps or overlap: shrinking 100 rows to 40 gives a step of 2.5, so
        // target row 0 covers rows 0 and 1, and row 1 covers rows 2 to 4. The max keeps at least
        // one row in each box.
        const int bottom = std::max(top + 1, static_cast<int>(std::floor((y + 1) * stepY)));
        for (int x = 0; x < width; ++x) {
            const int left = static_cast<int>(std::floor(x * stepX));
            const int right = std::max(left + 1, static_cast<int>(std::floor((x + 1) * stepX)));
            double red = 0, green = 0, blue = 0, alpha = 0;
            int count = 0;
            for (int sy = top; sy < bottom && sy < source.height(); ++sy) {
                for (int sx = left; sx < right && sx < source.width(); ++sx) {
                    const engine::Color4B pixel = source.pixelAt(sx, sy);
                    red += pixel.r * pixel.a;
                    green += pixel.g * pixel.a;
                    blue += pixel.b * pixel.a;
                    alpha += pixel.a;
                    ++count;
                }
            }
            // A box with no visible pixel has no colour to average, and dividing by its alpha sum
            // would be a division by zero.
            if (count == 0 || alpha <= 0) continue; // stays transparent
            // Colour is divided by the alpha sum, but alpha by the pixel count: an opaque pixel of
            // red 255 beside a transparent one gives red 255 with alpha 128, not a darker red.
            const auto channel = [&](double sum) {
                return static_cast<uint8_t>(std::clamp(std::lround(sum / alpha), 0L, 255L));
            };
            target.setPixel(x, y,
                            engine::Color4B(channel(red), channel(green), channel(blue),
                                            static_cast<uint8_t>(std::clamp(std::lround(alpha / count), 0L, 255L))));
        }
    }
    return target;
}

} // namespace

std::optional<std::string> headPicturePng(std::string_view bytes, const HeadPictureLimits& limits) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    engine::Image picture;
    bool decoded = false;
    // GIF has a decoder of its own; PNG and JPEG share one. Both receive the pixel limit, and
    // unrecognised bytes leave `decoded` false and are refused below.
    switch (sniffPicture(bytes)) {
    case PictureKind::Gif:
        decoded = engine::decodeGifFirstFrame(data, bytes.size(), picture, limits.maxSourcePixels);
        break;
    case PictureKind::Png:
    case PictureKind::Jpeg:
        decoded = picture.initWithImageData(data, bytes.size(), limits.maxSourcePixels);
        break;
    case PictureKind::None:
        break;
    }
    if (!decoded || picture.empty()) {
        engine::log("picture: an upload of %zu bytes does not decode within %lld pixels; refused", bytes.size(),
                    static_cast<long long>(limits.maxSourcePixels));
        return std::nullopt;
    }
    // A configured side of zero or less is raised to 1, so the clamps below have a valid range.
    const int side = std::max(limits.side, 1);
    // Pictures that already fit keep their size; nothing is enlarged.
    if (picture.width() > side || picture.height() > side) {
        // The smaller ratio makes both sides fit: 1024 x 512 with side 256 scales by 0.25 to 256 x
        // 128.
        const double scale = std::min(static_cast<double>(side) / picture.width(),
                                      static_cast<double>(side) / picture.height());
        // Very thin pictures would round to nothing: 1000 x 1 scales to a height of 0.256, which
        // the clamp raises to 1.
        const int width = std::clamp(static_cast<int>(std::lround(picture.width() * scale)), 1, side);
        const int height = std::clamp(static_cast<int>(std::lround(picture.height() * scale)), 1, side);
        picture = shrink(picture, width, height);
    }
    const std::vector<uint8_t> png = picture.encodePng();
    if (png.empty()) return std::nullopt;
    return std::string(png.begin(), png.end());
}

} // namespace gameserver
