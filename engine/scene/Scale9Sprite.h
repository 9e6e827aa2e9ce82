#pragma once
// A nine-slice sprite: a frame cut by its cap insets into corners, edges and centre, so that it
// can be stretched to any content size with unstretched corners (panels, buttons, the life-line
// marker). Cap insets are the centre rectangle in the picture's points, origin top-left; a zero
// rectangle means the middle third each way. When the content size is smaller than the two caps
// of a side together, both caps shrink in proportion so that nothing overlaps.
//
// With nine-slicing switched off the whole picture stretches over the content size. The anchor
// is the centre. Creation hands out autoreleased sprites, or null when the frame is missing.
// Main thread only.

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderVertex.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteFrame.h"

#include <string>

namespace engine {

class Scale9Sprite : public Node {
public:
    // Empty: draws nothing until it gets a frame.
    static Scale9Sprite* create();
    // A picture file through the texture cache.
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    // A frame of the sprite-frame cache; a missing name writes the assertion line
    // "Invalid spriteFrameName: <name>" and yields null.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    Scale9Sprite();
    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    // Shows another frame; the content size stays unless it was never set (then the picture's
    // size). The cap insets are kept.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    // The picture's own size (its frame's untrimmed size).
    Size getOriginalSize() const;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Grey drawing, as for Sprite (tint kept: widgets fade while grey).
    void setGray(bool gray) { gray_ = gray; }
    bool isGray() const { return gray_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    // The slices as last built (up to nine quads of four corners), for tests.
    int getSliceCount();

private:
    void rebuild();

    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    bool scale9Enabled_ = true;
    bool sizeSet_ = false;
    bool gray_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    RenderVertex slices_[9][4];
    int sliceCount_ = 0;
    bool dirty_ = true;
};

} // namespace engine
