/*
 * Shows a rectangle of a texture, or a sprite frame, as one textured quad. The creation calls lead
 * through the init methods to setTextureRect or setSpriteFrame, which store the area, set the
 * content size and raise quadDirty_. The quad is then computed when draw or getQuad next needs it.
 * frame_ may be null while a picture is shown: the texture, area, offset and untrimmed size held
 * by the sprite are what gets drawn.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/CreateNode.h"

#include <utility>

namespace engine {

// Callers pass their own __func__ and __LINE__, so the message names the failed lookup. They also
// return after it and do not count on assertFailed to stop the program.
void reportInvalidSpriteFrameName(const std::string& name, const char* function, int line) {
    std::string message = "Invalid spriteFrameName: " + name;
    assertFailed(message.c_str(), function, line);
}

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    return createNodeWith<Sprite>([&](Sprite& s) { return s.initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createNodeWith<Sprite>([&](Sprite& s) { return s.initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createNodeWith<Sprite>([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createNodeWith<Sprite>([&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createNodeWith<Sprite>([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame == nullptr) {
        reportInvalidSpriteFrameName(name, __func__, __LINE__);
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    // An empty name skips the cache and fails like a picture that cannot be loaded.
    Texture2D* texture = filename.empty() ? nullptr : TextureCache::getInstance().addImage(filename);
    if (texture == nullptr) {
        log("sprite: cannot load picture '%s'", filename.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = filename.empty() ? nullptr : TextureCache::getInstance().addImage(filename);
    if (texture == nullptr) {
        log("sprite: cannot load picture '%s'", filename.c_str());
        return false;
    }
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (texture == nullptr) return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (texture == nullptr || !init()) return false;
    texture_ = texture;
    frame_ = nullptr;
    // Passing the area's own size as the untrimmed size means that nothing counts as trimmed away.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame == nullptr) {
        reportInvalidSpriteFrameName(name, __func__, __LINE__);
        return false;
    }
    return initWithSpriteFrame(frame);
}

// Shows the whole texture and forgets frame and offset. Null leaves the sprite drawing nothing,
// with its content size as it was.
void Sprite::setTexture(Texture2D* texture) {
    frame_ = nullptr;
    texture_ = texture;
    frameOffset_ = Vec2::ZERO;
    if (texture == nullptr) {
        rect_ = Rect::ZERO;
        rectRotated_ = false;
        untrimmedSize_ = Size::ZERO;
        quadDirty_ = true;
        return;
    }
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()), false, texture->getContentSize());
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    // A failed load keeps the current picture.
    if (texture == nullptr) {
        log("sprite: cannot load picture '%s'", filename.c_str());
        return;
    }
    setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// Resets the content size to the untrimmed size, replacing a size set earlier by hand.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    untrimmedSize_ = untrimmedSize;
    // A frame that no longer describes the shown area must go, or getSpriteFrame would return the
    // old one; it builds a new one on demand instead.
    if (frame_ && !(frame_->getRect() == rect && frame_->isRotated() == rotated)) frame_ = nullptr;
    setContentSize(untrimmedSize);
    quadDirty_ = true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) return;
    // Holds the frame for the whole call, in case replacing the members below releases the last
    // other reference to it.
    RefPtr<SpriteFrame> keep = frame;
    texture_ = frame->getTexture();
    frameOffset_ = frame->getOffset();
    rect_ = frame->getRect();
    rectRotated_ = frame->isRotated();
    untrimmedSize_ = frame->getOriginalSize();
    frame_ = frame;
    setContentSize(untrimmedSize_);
    quadDirty_ = true;
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame == nullptr) {
        reportInvalidSpriteFrameName(name, __func__, __LINE__);
        return;
    }
    setSpriteFrame(frame);
}

// Builds a frame from the current area when the picture came from a bare texture, and keeps it for
// later calls. The result is null without a texture; the sprite holds the reference.
SpriteFrame* Sprite::getSpriteFrame() {
    if (!frame_ && texture_) {
        frame_ = SpriteFrame::createWithTexture(texture_.get(), rect_, rectRotated_, frameOffset_, untrimmedSize_);
    }
    return frame_.get();
}

// Compares what is shown, not the pointers: two frame objects for the same area of the same
// texture both match. Offset and untrimmed size play no part.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame != nullptr && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_;
}

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ == flipped) return;
    flippedX_ = flipped;
    quadDirty_ = true;
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ == flipped) return;
    flippedY_ = flipped;
    quadDirty_ = true;
}

// Leaves quadDirty_ alone, since grey affects the texture and colour picked in draw, not the
// corners.
void Sprite::setGray(bool gray, bool keepTint) {
    gray_ = gray;
    grayKeepsTint_ = keepTint;
}

// Places the quad in node space, with the origin at the lower left of the untrimmed picture. For
// an untrimmed width of 100, a trimmed width of 60 and an offset of 5, x0 is 5 + 20 = 25 and x1 is
// 85, so the centre lies at 55, 5 right of the middle.
void Sprite::updateQuad() {
    quadDirty_ = false;
    if (!texture_) return;
    // The trimmed picture sits where it was in the untrimmed one: offset is the centre shift.
    const float x0 = frameOffset_.x + (untrimmedSize_.width - rect_.size.width) * 0.5f;
    const float y0 = frameOffset_.y + (untrimmedSize_.height - rect_.size.height) * 0.5f;
    // The area's width is used as the shown width for turned frames too; rectRotated_ matters just
    // for the texture corners.
    const float x1 = x0 + rect_.size.width;
    const float y1 = y0 + rect_.size.height;
    Vec2 uv[4];
    computeTextureCorners(texture_->getPixelsWide(), texture_->getPixelsHigh(), rect_, rectRotated_, uv);
    // Flipping swaps texture corners between left and right, or below between bottom and top. With
    // both flips corner 0 gets what corner 2 had, a half turn.
    if (flippedX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flippedY_) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    quad_[0].position = Vec2(x0, y0);
    quad_[1].position = Vec2(x1, y0);
    quad_[2].position = Vec2(x1, y1);
    quad_[3].position = Vec2(x0, y1);
    for (int i = 0; i < 4; ++i) quad_[i].texCoord = uv[i];
}

// Gives positions and texture coordinates that are up to date, but the colours are those of the
// last draw. The pointer leads to the sprite's own array, which later changes overwrite.
const RenderVertex* Sprite::getQuad() {
    if (quadDirty_) updateQuad();
    return quad_;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || renderer == nullptr) return;
    if (quadDirty_) updateQuad();
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const Texture2D* texture = texture_.get();
    if (gray_) {
        texture = texture_->getGreyTexture();
        // Without the kept tint, white at full alpha replaces the opacity as well as the colour,
        // so such a grey sprite does not fade.
        if (!grayKeepsTint_) color = Color4B(255, 255, 255, 255);
    }
    quad_[0].color = quad_[1].color = quad_[2].color = quad_[3].color = color;
    renderer->drawQuad(texture, blend_, quad_, nodeToWorld);
}

} // namespace engine
