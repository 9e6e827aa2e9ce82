/*
 * Pairs a texture with a region of it and turns that region into texture coordinates for the
 * corners of a quad. The shorter factories fill in defaults and end in the five-argument
 * createWithTexture; the file-name ones first get their texture from the texture cache. The corner
 * arithmetic is a free function, so it also works for a region that has no frame.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    // Checked here because the size is read from the texture before init could reject a null.
    if (texture == nullptr) return nullptr;
    Size size = texture->getContentSize();
    return createWithTexture(texture, Rect(Vec2::ZERO, size), false, Vec2::ZERO, size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::create(const std::string& filename) {
    return createWithTexture(TextureCache::getInstance().addImage(filename));
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    return texture != nullptr ? createWithTexture(texture, rect) : nullptr;
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (texture == nullptr) {
        log("sprite frame: no texture");
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

void SpriteFrame::textureCorners(Vec2 out[4]) const {
    // The texture's size is read on each call, so the coordinates fit the current picture even
    // after updateImage has replaced it.
    computeTextureCorners(texture_->getPixelsWide(), texture_->getPixelsHigh(), rect_, rotated_, out);
}

void computeTextureCorners(int textureWidth, int textureHeight, const Rect& rect, bool rotated, Vec2 out[4]) {
    // A size of zero or less becomes 1, which keeps the divisions below defined.
    const float w = textureWidth > 0 ? static_cast<float>(textureWidth) : 1.0f;
    const float h = textureHeight > 0 ? static_cast<float>(textureHeight) : 1.0f;
    const float left = rect.origin.x / w;
    const float top = rect.origin.y / h;
    if (!rotated) {
        const float right = (rect.origin.x + rect.size.width) / w;
        const float bottom = (rect.origin.y + rect.size.height) / h;
        // A 30x40 region at (10, 20) in a 100x200 texture gives left 0.1, right 0.4, top 0.1 and
        // bottom 0.3, so out[0] is (0.1, 0.3).
        out[0] = Vec2(left, bottom);
        out[1] = Vec2(right, bottom);
        out[2] = Vec2(right, top);
        out[3] = Vec2(left, top);
        return;
    }
    // Stored turned 90 degrees clockwise: the picture's top edge runs down the texture region's
    // right side, its left edge along the region's top.
    const float right = (rect.origin.x + rect.size.height) / w;
    // Width and height swap roles: a 30x40 picture stored turned at (10, 20) in a 100x200 texture
    // reaches right to 50/100 = 0.5 and down to 50/200 = 0.25.
    const float bottom = (rect.origin.y + rect.size.width) / h;
    out[0] = Vec2(left, top);     // picture bottom-left
    out[1] = Vec2(left, bottom);  // picture bottom-right
    out[2] = Vec2(right, bottom); // picture top-right
    out[3] = Vec2(right, top);    // picture top-left
}

} // namespace engine
