#pragma once
// Reads a generated atlas the way the tests need it: every frame's rectangles and sizes, and the
// texture decoded, so that the tests can check the frames against the pictures.

#include "engine/base/Geometry.h"
#include "engine/resource/Image.h"

#include <map>
#include <string>

namespace assettest {

struct AtlasFrame {
    engine::Rect frame; // in the texture
    engine::Vec2 offset;
    bool rotated = false;
    engine::Rect sourceColorRect; // inside the untrimmed picture
    engine::Size sourceSize;
};

struct Atlas {
    bool valid = false;
    int format = 0;
    std::string texturePath;   // full path, next to the plist
    engine::Size declaredSize; // metadata size
    engine::Image texture;
    std::map<std::string, AtlasFrame> frames;
};

// Loads the plist through the search paths and its texture from beside it.
Atlas loadAtlas(const std::string& plistName);

} // namespace assettest
