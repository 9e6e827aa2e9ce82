/*
 * Works wholly in memory until the picture has been decoded and encoded again, and writes over the
 * path only as the last step, so an earlier failure returns before the file is touched.
 */
#include "tavosns/GifToPng.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/resource/Image.h"

bool convertGifToPngInPlace(const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::vector<uint8_t> bytes = files.getDataFromFile(path);
    // Nothing to convert; unlike the failures below, this is not logged.
    if (!isGifData(bytes.data(), bytes.size())) return false;
    engine::Image picture;
    if (!decodeGifFirstFrame(bytes.data(), bytes.size(), picture)) {
        engine::log("GIF picture %s cannot be read; left as it is", path.c_str());
        return false;
    }
    const std::vector<uint8_t> png = picture.encodePng();
    if (png.empty() || !files.writeDataToFile(png, path)) {
        engine::log("GIF picture %s cannot be rewritten as PNG; left as it is", path.c_str());
        return false;
    }
    return true;
}
