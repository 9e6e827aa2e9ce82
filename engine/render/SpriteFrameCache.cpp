/*
 * Reads atlas dictionaries into sprite frames and keeps them in one map by name. The file loaders
 * share addFromFile, which resolves the path, finds the texture, reads each entry with readFrame
 * and checks it against the texture. A second map records which names each file brought in; it
 * stops a file from loading twice and lets its frames be dropped together.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/resource/BraceNotation.h"
#include "engine/base/FileUtils.h"
#include "engine/resource/Plist.h"
#include "engine/render/TextureCache.h"

#include <cmath>

namespace engine {

namespace {

// Text that does not parse as a point gives the fallback, so a malformed offset does not by itself
// reject the frame.
Vec2 pointOr(const PlistValue& value, const Vec2& fallback) {
    return parseBracePoint(value.asString()).value_or(fallback);
}
Size sizeOr(const PlistValue& value, const Size& fallback) {
    return parseBraceSize(value.asString()).value_or(fallback);
}

// The common form that each atlas format is read into. The rectangle keeps the picture's size
// before turning, and valid stays false until the required key has been read.
struct FrameFields {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    bool valid = false;
};

// The frame keys of the atlas formats in use: 0 (plain numbers), 1 and 2 (brace strings with
// "frame"), 3 ("textureRect" and friends).
FrameFields readFrame(const PlistValue& frame, int format) {
    FrameFields f;
    if (format == 0) {
        f.rect = Rect(frame["x"].asFloat(), frame["y"].asFloat(), frame["width"].asFloat(), frame["height"].asFloat());
        f.offset = Vec2(frame["offsetX"].asFloat(), frame["offsetY"].asFloat());
        // Taken without sign: an originalWidth of -64 gives 64.
        f.originalSize = Size(std::fabs(frame["originalWidth"].asFloat(f.rect.size.width)),
                              std::fabs(frame["originalHeight"].asFloat(f.rect.size.height)));
        // The presence of the width key decides here; a width of zero is rejected by the size
        // check below.
        f.valid = frame.find("width") != nullptr;
    } else if (format == 3) {
        std::optional<Rect> rect = parseBraceRect(frame["textureRect"].asString());
        f.valid = rect.has_value();
        f.rect = rect.value_or(Rect::ZERO);
        f.rotated = frame["textureRotated"].asBool();
        f.offset = pointOr(frame["spriteOffset"], Vec2::ZERO);
        f.originalSize = sizeOr(frame["spriteSourceSize"], f.rect.size);
    } else {
        std::optional<Rect> rect = parseBraceRect(frame["frame"].asString());
        // The rectangle is the one required field; a malformed offset or source size falls back to
        // zero or to the trimmed size.
        f.valid = rect.has_value();
        f.rect = rect.value_or(Rect::ZERO);
        // Format 1 leaves its frames unturned even if the key is there, and so does any other
        // number that lands in this branch.
        f.rotated = format == 2 && frame["rotated"].asBool();
        f.offset = pointOr(frame["offset"], Vec2::ZERO);
        f.originalSize = sizeOr(frame["sourceSize"], f.rect.size);
    }
    // A frame must lie inside its texture with a positive size; anything else is a broken atlas
    // and would sample outside the picture.
    if (f.rect.size.width <= 0 || f.rect.size.height <= 0 || f.originalSize.width <= 0 ||
        f.originalSize.height <= 0)
        f.valid = false;
    return f;
}

std::string folderOf(const std::string& path) {
    // "ui/menu.plist" gives "ui/"; a path without a slash gives an empty string, so a name
    // appended to it stays as it is.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addFromFile(plist, nullptr, std::string());
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // Null is refused here because addFromFile takes a null texture as the request to find one
    // itself.
    if (texture == nullptr) {
        log("sprite frames: no texture for %s", plist.c_str());
        return 0;
    }
    return addFromFile(plist, texture, std::string());
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addFromFile(plist, nullptr, textureFile);
}

size_t SpriteFrameCache::addFromFile(const std::string& plist, Texture2D* texture, const std::string& textureFile) {
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("sprite frames: atlas not found: %s", plist.c_str());
        return 0;
    }
    // Keyed by full path, so two names that resolve to the same file count as one.
    if (loadedFiles_.count(fullPath) != 0) return 0;
    PlistValue atlas = loadPlistFile(fullPath);
    if (!atlas["frames"].isDict()) {
        log("sprite frames: %s has no frames", plist.c_str());
        return 0;
    }
    // The order of choice is the caller's texture, the caller's file name, the metadata, then the
    // plist's own name.
    if (texture == nullptr) {
        std::string name = textureFile;
        if (name.empty()) {
            const std::string& inMetadata = atlas["metadata"]["textureFileName"].asString();
            if (!inMetadata.empty()) {
                // The name is relative to the atlas's folder.
                name = inMetadata.front() == '/' ? inMetadata : folderOf(fullPath) + inMetadata;
            } else {
                name = fullPath;
                size_t dot = name.find_last_of('.');
                size_t slash = name.find_last_of('/');
                // The dot must come after the last slash, or a dot in a folder name would cut the
                // path: "/res/menu.plist" becomes "/res/menu.png", and "/res/v1.2/menu" becomes
                // "/res/v1.2/menu.png".
                if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
                name += ".png";
            }
        }
        texture = TextureCache::getInstance().addImage(name);
        if (texture == nullptr) {
            log("sprite frames: cannot load the texture of %s", plist.c_str());
            return 0;
        }
    }
    size_t before = frames_.size();
    // From here on the file counts as loaded, even if each of its frames is skipped below. The
    // failures above return before this line, so such a file can be tried again.
    std::unordered_set<std::string>& names = loadedFiles_[fullPath];
    int format = static_cast<int>(atlas["metadata"]["format"].asInt(2));
    for (const PlistEntry& entry : atlas["frames"].asDict()) {
        FrameFields f = readFrame(entry.value, format);
        // A turned 30x50 picture covers 50 pixels across and 30 down. The 0.01 in the check below
        // lets an edge overshoot the texture by a hundredth of a pixel.
        float coveredW = f.rotated ? f.rect.size.height : f.rect.size.width;
        float coveredH = f.rotated ? f.rect.size.width : f.rect.size.height;
        if (!f.valid || f.rect.origin.x < 0 || f.rect.origin.y < 0 ||
            f.rect.origin.x + coveredW > texture->getPixelsWide() + 0.01f ||
            f.rect.origin.y + coveredH > texture->getPixelsHigh() + 0.01f) {
            log("sprite frames: %s: frame %s is broken or outside its texture", plist.c_str(), entry.key.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.originalSize);
        if (frame == nullptr) continue;
        frames_[entry.key] = frame;
        names.insert(entry.key);
    }
    // Measures the growth of the map, so a frame that replaces one of the same name is not
    // counted: five frames read, two of them under known names, give 3.
    return frames_.size() - before;
}

// Frames read this way are not recorded under a file, so a repeated call reads the dictionary
// again and replaces the frames of the same names.
size_t SpriteFrameCache::addSpriteFramesWithDictionary(const PlistValue& atlas, Texture2D* texture) {
    if (texture == nullptr || !atlas["frames"].isDict()) return 0;
    size_t before = frames_.size();
    int format = static_cast<int>(atlas["metadata"]["format"].asInt(2));
    for (const PlistEntry& entry : atlas["frames"].asDict()) {
        FrameFields f = readFrame(entry.value, format);
        if (!f.valid) continue;
        if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.originalSize))
            frames_[entry.key] = frame;
    }
    return frames_.size() - before;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    return !fullPath.empty() && loadedFiles_.count(fullPath) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr) return;
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    return found != frames_.end() ? found->second.get() : nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // Resolved the same way as when loading, since the record is keyed by full path.
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    auto found = loadedFiles_.find(fullPath);
    if (found == loadedFiles_.end()) return;
    for (const std::string& name : found->second) frames_.erase(name);
    loadedFiles_.erase(found);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the cache's own reference. Erasing returns the next entry, which keeps
        // the loop valid while entries go.
        if (it->second->getReferenceCount() == 1) it = frames_.erase(it);
        else ++it;
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // Cleared along with the frames, so that the atlases can be loaded again.
    loadedFiles_.clear();
}

} // namespace engine
