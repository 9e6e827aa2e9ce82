/*
 * Cuts a sprite frame into up to nine textured quads and draws them stretched over the content
 * size. Setters store their value and raise dirty_; the slices are worked out again at the next
 * draw or getSliceCount, so several changes in a row cost one rebuild. Positions and texture
 * coordinates are kept between frames, while colour and the grey texture are chosen at each draw.
 */
#include "engine/scene/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/CreateNode.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace engine {

Scale9Sprite* Scale9Sprite::create() { return createAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (texture == nullptr) {
        log("nine-slice sprite: cannot load picture '%s'", filename.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createNodeWith<Scale9Sprite>([&](Scale9Sprite& s) { return s.initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame == nullptr) {
        reportInvalidSpriteFrameName(name, __func__, __LINE__);
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

// Puts the anchor back to the centre, also when it was moved after construction.
bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

// The insets are stored unchecked here; rebuild judges them against the picture, whose size may
// change with a later frame.
bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (frame == nullptr || !init()) return false;
    capInsets_ = capInsets;
    setSpriteFrame(frame);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) return;
    frame_ = frame;
    // Calls the base version on purpose: the override would set sizeSet_, and the size of the
    // first frame would then stick when another frame is shown.
    if (!sizeSet_) Node::setContentSize(frame->getOriginalSize());
    dirty_ = true;
}

void Scale9Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame == nullptr) {
        reportInvalidSpriteFrameName(name, __func__, __LINE__);
        return;
    }
    setSpriteFrame(frame);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    dirty_ = true;
}

Size Scale9Sprite::getOriginalSize() const { return frame_ ? frame_->getOriginalSize() : Size::ZERO; }

void Scale9Sprite::setContentSize(const Size& size) {
    sizeSet_ = true;
    Node::setContentSize(size);
    dirty_ = true;
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
    scale9Enabled_ = enabled;
    dirty_ = true;
}

int Scale9Sprite::getSliceCount() {
    if (dirty_) rebuild();
    return sliceCount_;
}

// Works out four cut positions per axis, in the picture (src) and in the content area (dst), then
// makes a quad of each cell between them. dirty_ drops first, so a sprite with no frame or no area
// gives zero slices and is not tried again until something changes.
void Scale9Sprite::rebuild() {
    dirty_ = false;
    sliceCount_ = 0;
    if (!frame_) return;
    const Size picture = frame_->getRect().size; // the trimmed picture is what gets sliced
    const Size content = getContentSize();
    if (picture.width <= 0 || picture.height <= 0 || content.width <= 0 || content.height <= 0) return;

    // Texture coordinate of a point of the picture given as fractions (s right, t up): the frame
    // corners span it, also for frames stored turned.
    Vec2 corner[4];
    frame_->textureCorners(corner);
    // Corner 0 is the origin, corner 1 lies to its right and corner 3 above it, so two edges are
    // enough to reach any point. With s 0.5 and t 0 the result is the middle of the bottom edge.
    auto uvAt = [&](float s, float t) {
        return Vec2(corner[0].x + (corner[1].x - corner[0].x) * s + (corner[3].x - corner[0].x) * t,
                    corner[0].y + (corner[1].y - corner[0].y) * s + (corner[3].y - corner[0].y) * t);
    };

    float srcX[4], srcY[4], dstX[4], dstY[4];
    // Three cuts fall together on the far edge, which leaves the first cell as the single one with
    // any area.
    if (!scale9Enabled_) {
        srcX[0] = 0;
        srcX[1] = srcX[2] = srcX[3] = picture.width;
        srcY[0] = 0;
        srcY[1] = srcY[2] = srcY[3] = picture.height;
    } else {
        // Works on a copy, so the fallback does not overwrite capInsets_: insets too large for
        // this frame can still apply to a bigger one. A zero rectangle takes the fallback without
        // a log line.
        Rect insets = capInsets_;
        if (insets.size.width <= 0 || insets.size.height <= 0 || insets.origin.x < 0 || insets.origin.y < 0 ||
            insets.getMaxX() > picture.width || insets.getMaxY() > picture.height) {
            if (!(insets == Rect::ZERO))
                log("nine-slice sprite: cap insets outside the picture; using the middle third");
            insets = Rect(picture.width / 3, picture.height / 3, picture.width / 3, picture.height / 3);
        }
        // Picture columns from the left; rows from the bottom (the insets count from the top).
        srcX[0] = 0;
        srcX[1] = insets.getMinX();
        srcX[2] = insets.getMaxX();
        srcX[3] = picture.width;
        srcY[0] = 0;
        // Turns top-down insets into bottom-up rows. In a picture 30 high, insets from y 5 with
        // height 10 end at 15, so the cuts are 15 and 25: a bottom cap of 15 and a top cap of 5.
        srcY[1] = picture.height - insets.getMaxY();
        srcY[2] = picture.height - insets.getMinY();
        srcY[3] = picture.height;
    }
    // Keeps both caps at picture size and gives the middle the rest. Caps of 10 and 20 in a
    // content size of 15 shrink by 0.5 to 5 and 10; both inner cuts then fall on 5 and the middle
    // vanishes.
    auto place = [](const float src[4], float pictureSize, float contentSize, float dst[4]) {
        float lowCap = src[1] - src[0];
        float highCap = src[3] - src[2];
        float caps = lowCap + highCap;
        if (caps > contentSize && caps > 0) {
            float shrink = contentSize / caps;
            lowCap *= shrink;
            highCap *= shrink;
        }
        // Valid insets have a positive size, so both inner cuts meet at the far edge just in the
        // unsliced case. The caps computed above are not used then.
        if (src[1] == pictureSize && src[2] == pictureSize) { // not sliced: stretch it all
            dst[0] = 0;
            dst[1] = dst[2] = dst[3] = contentSize;
            return;
        }
        dst[0] = 0;
        dst[1] = lowCap;
        dst[2] = contentSize - highCap;
        dst[3] = contentSize;
    };
    place(srcX, picture.width, content.width, dstX);
    place(srcY, picture.height, content.height, dstY);

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Drops cells without area, such as a cap of zero width or a middle squeezed out by
            // the caps, so sliceCount_ can be below nine.
            if (dstX[column + 1] - dstX[column] <= 0 || dstY[row + 1] - dstY[row] <= 0) continue;
            if (srcX[column + 1] - srcX[column] <= 0 || srcY[row + 1] - srcY[row] <= 0) continue;
            float s0 = srcX[column] / picture.width, s1 = srcX[column + 1] / picture.width;
            float t0 = srcY[row] / picture.height, t1 = srcY[row + 1] / picture.height;
            RenderVertex* q = slices_[sliceCount_++];
            // Corners run lower left, lower right, upper right, upper left. The colour is a
            // placeholder that draw overwrites.
            q[0] = RenderVertex(Vec2(dstX[column], dstY[row]), Color4B(), uvAt(s0, t0));
            q[1] = RenderVertex(Vec2(dstX[column + 1], dstY[row]), Color4B(), uvAt(s1, t0));
            q[2] = RenderVertex(Vec2(dstX[column + 1], dstY[row + 1]), Color4B(), uvAt(s1, t1));
            q[3] = RenderVertex(Vec2(dstX[column], dstY[row + 1]), Color4B(), uvAt(s0, t1));
        }
    }
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!frame_ || renderer == nullptr) return;
    if (dirty_) rebuild();
    Texture2D* texture = frame_->getTexture();
    if (gray_) texture = texture->getGreyTexture();
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    for (int i = 0; i < sliceCount_; ++i) {
        RenderVertex* q = slices_[i];
        // Colour is written at each draw, so a change of tint or opacity needs no rebuild.
        q[0].color = q[1].color = q[2].color = q[3].color = color;
        renderer->drawQuad(texture, blend_, q, nodeToWorld);
    }
}

} // namespace engine
