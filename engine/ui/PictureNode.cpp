/*
 * Remembers how a picture should look (frame, nine-slice choice, insets, grey) and keeps at most
 * one child that draws it. Changing the frame or the slicing goes through rebuild, which replaces
 * that child, while a new size only goes through fit. Since the settings are held here and not in
 * the child, they may be set in any order, even before there is a frame.
 */
#include "engine/ui/PictureNode.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace engine::ui {

bool PictureNode::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ZERO);
    // The drawing is done by a child, so opacity and colour set on this node reach it only by
    // cascading.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

Size PictureNode::getNaturalSize() const { return frame_ ? frame_->getOriginalSize() : Size::ZERO; }

void PictureNode::setFrame(SpriteFrame* frame) {
    if (frame == frame_.get()) return;
    frame_ = frame;
    rebuild();
}

void PictureNode::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    rebuild();
}

void PictureNode::setCapInsets(const std::optional<Rect>& insets) {
    capInsets_ = insets;
    // A plain sprite ignores insets; they are kept and used once nine-slicing is turned on.
    if (scale9_) rebuild();
}

void PictureNode::setContentSize(const Size& size) {
    Node::setContentSize(size);
    fit();
}

void PictureNode::setGray(bool gray) {
    // Stored as well as passed on, so that rebuild can give it to the next renderer.
    gray_ = gray;
    if (sprite_ != nullptr) sprite_->setGray(gray, true);
    if (scale9Sprite_ != nullptr) scale9Sprite_->setGray(gray);
}

void PictureNode::rebuild() {
    if (renderer_ != nullptr) {
        // renderer_ and one of the two typed pointers name the same child, so all are cleared
        // together; fit and setGray would otherwise use a removed node.
        renderer_->removeFromParent();
        renderer_ = nullptr;
        sprite_ = nullptr;
        scale9Sprite_ = nullptr;
    }
    if (!frame_) return;
    if (scale9_) {
        // For a 90 x 60 picture the default insets are Rect(30, 20, 30, 20).
        const Size natural = frame_->getOriginalSize();
        // Without insets the middle third of each side stretches.
        const Rect insets = capInsets_.value_or(
            Rect(natural.width / 3.0f, natural.height / 3.0f, natural.width / 3.0f, natural.height / 3.0f));
        scale9Sprite_ = Scale9Sprite::createWithSpriteFrame(frame_.get(), insets);
        renderer_ = scale9Sprite_;
    } else {
        sprite_ = Sprite::createWithSpriteFrame(frame_.get());
        renderer_ = sprite_;
    }
    if (renderer_ == nullptr) return;
    renderer_->setAnchorPoint(Vec2::ZERO);
    renderer_->setPosition(Vec2::ZERO);
    addChild(renderer_);
    setGray(gray_);
    fit();
}

void PictureNode::fit() {
    if (renderer_ == nullptr || !frame_) return;
    const Size& size = getContentSize();
    if (scale9Sprite_ != nullptr) {
        scale9Sprite_->setContentSize(size);
        return;
    }
    // A plain sprite is sized by scaling: a 50 x 20 picture over 100 x 30 gets scales 2 and 1.5. A
    // zero side keeps scale 1 instead of dividing by zero.
    const Size natural = frame_->getOriginalSize();
    sprite_->setScale(natural.width > 0.0f ? size.width / natural.width : 1.0f,
                      natural.height > 0.0f ? size.height / natural.height : 1.0f);
}

} // namespace engine::ui
