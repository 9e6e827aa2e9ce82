/*
 * Decodes the first image of a GIF held in memory with giflib. decodeGifFirstFrame() opens the
 * bytes through readFromMemory() and walks the records in file order: extensions may set the
 * transparent colour, and the first image descriptor ends the walk in readFirstImage(). giflib
 * reads strictly forward, so each record has to be consumed to its end before the next is asked
 * for.
 */
#include "engine/resource/GifImage.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <vector>

namespace engine {

namespace {

// A borrowed view of the bytes with a read position. offset never passes size, so size - offset
// cannot wrap round.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

// Near the end it returns fewer bytes than asked, for example 10 when 255 are wanted; giflib takes
// a short read as an error, which is how cut data stops the decoding.
int readFromMemory(GifFileType* gif, GifByteType* target, int length) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    if (length <= 0) return 0;
    const size_t left = reader->size - reader->offset;
    const size_t count = std::min(left, static_cast<size_t>(length));
    std::memcpy(target, reader->data + reader->offset, count);
    reader->offset += count;
    return static_cast<int>(count);
}

// Lets every early return close the decoder.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Skips the sub-blocks of an extension; keeps the transparent colour of a graphics control
// block that comes before the first image.
bool readExtension(GifFileType* gif, int& transparentIndex) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    // block[0] is the length and the data follows it. A control block of the wrong length is
    // refused by giflib and leaves the index as it was; a later good one replaces an earlier one.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            transparentIndex = control.TransparentColor;
    }
    // Runs to the terminator, where giflib sets block to null. Stopping earlier would make the
    // next record type come from the middle of the extension.
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
}

// Reads the first image's rows (in interlaced order when the image is interlaced) into a
// picture of the logical screen's size.
bool readFirstImage(GifFileType* gif, int transparentIndex, int64_t maxPixels, Image& picture) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
    const GifImageDesc& desc = gif->Image;
    // The image's own colour map goes before the global one.
    const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (colours == nullptr || colours->Colors == nullptr || colours->ColorCount <= 0) return false;
    // A logical screen side of zero falls back to the image's side; 64 bits keep the products
    // below from overflowing.
    const int64_t screenWidth = gif->SWidth > 0 ? gif->SWidth : desc.Width;
    const int64_t screenHeight = gif->SHeight > 0 ? gif->SHeight : desc.Height;
    if (desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0) return false;
    // The sizes from the descriptors, before anything of the picture's size is allocated.
    if (screenWidth > Image::kMaxSide || screenHeight > Image::kMaxSide || desc.Width > Image::kMaxSide ||
        desc.Height > Image::kMaxSide || screenWidth * screenHeight > maxPixels ||
        static_cast<int64_t>(desc.Width) * desc.Height > maxPixels)
        return false;

    // Starts clear, so what the image does not cover stays transparent: a 40x30 image at (10,20)
    // on a 100x100 screen fills only x 10 to 49 and y 20 to 49.
    Image frame(static_cast<int>(screenWidth), static_cast<int>(screenHeight),
                Color4B(0, 0, 0, 0));
    if (frame.empty()) return false;
    std::vector<GifPixelType> row(static_cast<size_t>(desc.Width));
    auto paintRow = [&](int y) {
        const int64_t screenY = static_cast<int64_t>(desc.Top) + y;
        // Rows below the screen are still read by the loops, since the compressed data has to be
        // taken in order, but are not painted.
        if (screenY >= screenHeight) return;
        for (int x = 0; x < desc.Width; ++x) {
            const int64_t screenX = static_cast<int64_t>(desc.Left) + x;
            if (screenX >= screenWidth) break;
            const int index = row[static_cast<size_t>(x)];
            // Without transparency the index is -1 and matches no pixel. Indices past the colour
            // map also stay clear.
            if (index == transparentIndex || index >= colours->ColorCount) continue;
            const GifColorType& colour = colours->Colors[index];
            frame.setPixel(static_cast<int>(screenX), static_cast<int>(screenY),
                           Color4B(colour.Red, colour.Green, colour.Blue, 255));
        }
    };
    if (desc.Interlace) {
        // The four passes cover each row once: for height 10 they are 0, 8, then 4, then 2, 6,
        // then 1, 3, 5, 7, 9.
        static const int kOffsets[] = {0, 4, 2, 1};
        static const int kSteps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = kOffsets[pass]; y < desc.Height; y += kSteps[pass]) {
                if (DGifGetLine(gif, row.data(), desc.Width) == GIF_ERROR) return false;
                paintRow(y);
            }
        }
    } else {
        for (int y = 0; y < desc.Height; ++y) {
            if (DGifGetLine(gif, row.data(), desc.Width) == GIF_ERROR) return false;
            paintRow(y);
        }
    }
    // Handed over only after the last row, so a failure on the way leaves the caller's picture
    // untouched.
    picture = std::move(frame);
    return true;
}

} // namespace

bool isGifData(const uint8_t* data, size_t size) {
    return data != nullptr && size >= 6 &&
           (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

bool decodeGifFirstFrame(const uint8_t* data, size_t size, Image& picture, int64_t maxPixels) {
    // A caller can lower the limit but not raise it.
    maxPixels = std::min(maxPixels, Image::kMaxPixels);
    if (!isGifData(data, size)) return false;
    MemoryReader reader{data, size, 0};
    int error = 0;
    GifHandle gif(DGifOpen(&reader, &readFromMemory, &error));
    if (!gif) return false;
    int transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return false;
        switch (record) {
        case IMAGE_DESC_RECORD_TYPE:
            return readFirstImage(gif.get(), transparentIndex, maxPixels, picture);
        case EXTENSION_RECORD_TYPE:
            if (!readExtension(gif.get(), transparentIndex)) return false;
            break;
        case TERMINATE_RECORD_TYPE:
        // The trailer came before an image, so there is no picture.
        default:
            return false;
        }
    }
}

} // namespace engine
