#pragma once
// Sprite frames by name, loaded from property-list atlases (the frames' rectangles, offsets,
// turns and untrimmed sizes, and the texture named in the metadata). Scenes load their atlases
// once; sprites and buttons then ask for frames by name.
//
// Main thread only. The cache holds one reference to every frame; a frame holds its texture.

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class PlistValue;

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Loads every frame of the atlas (a name on the search paths). The texture is
    // metadata.textureFileName beside the plist, else the plist's name with ".png". Loading the
    // same file again does nothing. A missing or unreadable file is logged and adds nothing.
    // Returns the number of frames added.
    size_t addSpriteFramesWithFile(const std::string& plist);
    // As above with the texture given (or named) by the caller.
    size_t addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    size_t addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Reads frames from an already parsed atlas dictionary into the texture.
    size_t addSpriteFramesWithDictionary(const PlistValue& atlas, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of the name, or null (no log line: callers decide how to report it).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames the atlas file added.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops frames that only the cache still holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t frameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    size_t addFromFile(const std::string& plist, Texture2D* texture, const std::string& textureFile);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Full path of each loaded atlas -> the names of its frames.
    std::unordered_map<std::string, std::unordered_set<std::string>> loadedFiles_;
};

} // namespace engine
