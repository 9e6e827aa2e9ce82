#pragma once
// One picture inside a texture: the region it covers, whether it is stored turned, and how the
// trimmed picture sits in its untrimmed size. Sprites show frames; the sprite-frame cache holds
// the frames of the atlases by name.
//
// Reference counted; `create` hands out autoreleased frames that retain their texture.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <string>

namespace engine {

// Texture coordinates (0..1, v down) of a region of a texture of the pixel size, for the
// picture's corners in the order bottom-left, bottom-right, top-right, top-left as shown. A
// rotated region is stored turned 90 degrees clockwise (see SpriteFrame).
void computeTextureCorners(int textureWidth, int textureHeight, const Rect& rect, bool rotated, Vec2 out[4]);

class SpriteFrame : public Ref {
public:
    // The whole texture, or the region of it (pixels, top-left origin), untrimmed and unturned.
    static SpriteFrame* createWithTexture(Texture2D* texture);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // The full form: rect is the trimmed picture before turning (when rotated it covers
    // rect.height x rect.width pixels of the texture, turned 90 degrees clockwise); offset is
    // the trimmed picture's centre minus the untrimmed centre (y up); originalSize the untrimmed
    // size, which is the content size of a sprite showing the frame.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    // The picture file, loaded through the texture cache; null when it cannot be loaded.
    static SpriteFrame* create(const std::string& filename);
    static SpriteFrame* create(const std::string& filename, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    // The texture coordinates (0..1, v down) of the picture's four corners in the order
    // bottom-left, bottom-right, top-right, top-left of the picture as shown.
    void textureCorners(Vec2 out[4]) const;

protected:
    SpriteFrame() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace engine
