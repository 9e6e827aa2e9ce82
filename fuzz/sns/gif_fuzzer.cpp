// Downloaded pictures may claim to be GIF images: any bytes must decode to a bounded picture
// or be refused, never crash or allocate without bound.
#include "engine/resource/Image.h"
#include "tavosns/GifToPng.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image picture;
    if (decodeGifFirstFrame(data, size, picture)) {
        if (picture.width() > engine::Image::kMaxSide || picture.height() > engine::Image::kMaxSide)
            std::abort();
        (void)picture.encodePng();
    }
    return 0;
}
