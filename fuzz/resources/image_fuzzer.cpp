// Pictures arrive from the game server (user pictures) and from the device's storage: any bytes
// must decode to a bounded picture or fail cleanly.
#include "engine/base/Log.h"
#include "engine/resource/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::ScopedLogCapture quiet; // every damaged picture is logged; keep output readable
    quiet.clear();
    engine::Image image;
    if (image.initWithImageData(data, size)) {
        // A decoded picture holds exactly its pixels, within the size limit.
        if (image.width() > engine::Image::kMaxSide || image.height() > engine::Image::kMaxSide ||
            image.pixels().size() !=
                static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()) * 4u) {
            std::abort();
        }
        (void)image.pixelAt(image.width() - 1, image.height() - 1);
        (void)image.greyCopy();
    }
    return 0;
}
