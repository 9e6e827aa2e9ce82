/*
 * Turns a picture name into a sprite frame by asking two sources in turn, the frame cache and the
 * file system. The caller's preference only decides the order, and a miss is logged only after
 * both have failed.
 */
#include "engine/ui/PictureSource.h"

#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine::ui {

namespace {
SpriteFrame* fromCache(const std::string& name) {
    return SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}
SpriteFrame* fromFile(const std::string& name) {
    // Checked first so that a frame name is not reported as a missing file.
    if (!FileUtils::getInstance().isFileExist(name)) return nullptr;
    return SpriteFrame::create(name);
}
} // namespace

SpriteFrame* findPicture(const std::string& name, TextureResType preferred) {
    // An empty name gives null without a log line.
    if (name.empty()) return nullptr;
    SpriteFrame* frame = preferred == TextureResType::PLIST ? fromCache(name) : fromFile(name);
    // The choice is reversed here, so this asks the source the line above did not.
    if (frame == nullptr) frame = preferred == TextureResType::PLIST ? fromFile(name) : fromCache(name);
    if (frame == nullptr) log("widget picture not found: %s", name.c_str());
    return frame;
}

} // namespace engine::ui
