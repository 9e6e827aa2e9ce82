#pragma once
// A node that shows a picture: a whole texture, a region of it, or a sprite frame of an atlas
// (trimmed and turned frames are placed back where their untrimmed picture would be). The
// content size is the untrimmed picture's size; the anchor is the centre by default. The
// displayed colour and opacity tint the picture.
//
// Grey drawing shows the picture desaturated by luminance (for bricks of a lost game); by
// default the tint and opacity are then not applied, as the grey look is meant to be flat.
//
// Creation: the static functions hand out autoreleased sprites, or null when the picture, file
// or frame is missing. Main thread only.

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderVertex.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteFrame.h"

#include <string>

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite: draws nothing until it gets a texture or frame.
    static Sprite* create();
    // The picture file (through the texture cache), whole or a region of it (pixels, top-left).
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame from the sprite-frame cache. A missing frame writes the assertion line
    // "Invalid spriteFrameName: <name>" and yields null.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // Shows the whole texture (null: nothing); the content size becomes the texture's size.
    virtual void setTexture(Texture2D* texture);
    // The picture file through the texture cache; a missing file leaves the sprite as it was.
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return texture_.get(); }

    // Shows the region of the current texture (pixels, top-left origin; rotated: stored turned
    // clockwise); the content size becomes the region's size, or untrimmedSize when given.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    // Shows the frame: its texture, region, turn and offset; content size = its untrimmed size.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // The frame from the cache; a missing name writes the assertion line and changes nothing.
    void setSpriteFrame(const std::string& name);
    // The frame shown (one is made from the texture and region when none was set).
    SpriteFrame* getSpriteFrame();
    // True when the frame's texture and region are the ones shown.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Grey drawing on or off. With keepTint the displayed colour and opacity still multiply the
    // grey picture (for disabled widgets that fade).
    void setGray(bool gray, bool keepTint = false);
    bool isGray() const { return gray_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    // The four corners as last built, in content space (tests and batching helpers).
    const RenderVertex* getQuad();

protected:
    void updateQuad();

private:
    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;
    Size untrimmedSize_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool gray_ = false;
    bool grayKeepsTint_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    RenderVertex quad_[4];
    bool quadDirty_ = true;
};

// Writes the engine's assertion line for a frame name that is not in the sprite-frame cache.
void reportInvalidSpriteFrameName(const std::string& name, const char* function, int line);

} // namespace engine
