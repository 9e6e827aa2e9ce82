// Any bytes a picture address answers with (a web page, a cut file, a PNG, JPEG or GIF with a
// lying header, a decompression bomb) become a head-sized picture or are refused: never a
// crash, a read past the bytes, or a picture beyond the head limits.
#include "engine/resource/Image.h"
#include "tavosns/HeadPicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0;
    int height = 0;
    (void)headpicture::headerSize(data, size, width, height);
    engine::Image picture;
    if (headpicture::decodeHead(data, size, picture)) {
        if (picture.width() > headpicture::HEAD_PICTURE_STORED_SIDE ||
            picture.height() > headpicture::HEAD_PICTURE_STORED_SIDE || picture.empty())
            std::abort();
        (void)picture.encodePng();
    }
    return 0;
}
