/*
 * Turns an atlas plist into plain structs the tests can compare. The name is resolved through the
 * search paths, the metadata gives the texture's file name and declared size, and each entry under
 * "frames" becomes one AtlasFrame keyed by picture name. Missing or malformed braces text becomes
 * a default-built value instead of stopping the load.
 */
#include "AtlasReader.h"

#include "engine/resource/BraceNotation.h"
#include "engine/base/FileUtils.h"
#include "engine/resource/Plist.h"

namespace assettest {

Atlas loadAtlas(const std::string& plistName) {
    Atlas atlas;
    const std::string fullPath = engine::FileUtils::getInstance().fullPathForFilename(plistName);
    if (fullPath.empty()) return atlas;
    const engine::PlistValue root = engine::loadPlistFile(fullPath);
    const engine::PlistValue& metadata = root["metadata"];
    atlas.format = static_cast<int>(metadata["format"].asInt());
    atlas.declaredSize = engine::parseBraceSize(metadata["size"].asString()).value_or(engine::Size());
    // Keeps the plist's folder with its slash, so "/r/plist/atlas_0.plist" gives "/r/plist/" plus
    // the texture name.
    atlas.texturePath = fullPath.substr(0, fullPath.find_last_of('/') + 1) + metadata["textureFileName"].asString();
    atlas.texture.initWithImageFile(atlas.texturePath);
    for (const auto& entry : root["frames"].asDict()) {
        AtlasFrame frame;
        frame.frame = engine::parseBraceRect(entry.value["frame"].asString()).value_or(engine::Rect());
        frame.offset = engine::parseBracePoint(entry.value["offset"].asString()).value_or(engine::Vec2());
        frame.rotated = entry.value["rotated"].asBool();
        frame.sourceColorRect = engine::parseBraceRect(entry.value["sourceColorRect"].asString()).value_or(engine::Rect());
        frame.sourceSize = engine::parseBraceSize(entry.value["sourceSize"].asString()).value_or(engine::Size());
        atlas.frames[entry.key] = frame;
    }
    // Speaks for the plist alone: it was read and holds at least one frame.
    atlas.valid = !root.isNone() && !atlas.frames.empty();
    return atlas;
}

} // namespace assettest
