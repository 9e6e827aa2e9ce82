/*
 * Encodes small test pictures in memory: giflib hands its output to a callback that appends it to
 * a string, and both public functions share one routine that writes header, optional transparency,
 * image descriptor and rows in the order the format needs.
 */
#include "GifBytes.h"

#include <gif_lib.h>
#include <vector>

namespace giftest {
namespace {

// UserData is the string given to EGifOpen. giflib takes a count other than `length` as a failed
// write.
int writeToString(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    return length;
}

std::string makeGifOf(int width, int height, int transparent, bool interlaced, bool flat) {
    std::string bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, &writeToString, &error);
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // Selects GIF89a, the version that defines the graphics control extension used for
    // transparency.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 2, 0, map);
    if (transparent >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.DelayTime = 0;
        control.TransparentColor = transparent;
        GifByteType block[4];
        const size_t length = EGifGCBToExtension(&control, block);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block);
    }
    EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr);
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    auto putRow = [&](int y) {
        for (int x = 0; x < width; ++x)
            row[static_cast<size_t>(x)] = static_cast<GifPixelType>(flat ? 0 : (x + y) % 4);
        EGifPutLine(gif, row.data(), width);
    };
    if (interlaced) {
        // giflib writes rows in the order given, so the caller interlaces. A height of 8 gives
        // rows 0, 4, 2, 6, 1, 3, 5, 7.
        const int offsets[] = {0, 4, 2, 1};
        const int steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = offsets[pass]; y < height; y += steps[pass])
                putRow(y);
    } else {
        for (int y = 0; y < height; ++y)
            putRow(y);
    }
    EGifCloseFile(gif, &error);
    // The encoder works on its own copy of the map.
    GifFreeMapObject(map);
    return bytes;
}

} // namespace

std::string makeGif(int width, int height, int transparent, bool interlaced) {
    return makeGifOf(width, height, transparent, interlaced, false);
}

std::string makeFlatGif(int width, int height) { return makeGifOf(width, height, -1, false, true); }

} // namespace giftest
