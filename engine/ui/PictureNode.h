#pragma once
// The picture inside a widget: a sprite frame shown over a given size, either stretched (a
// plain sprite scaled to the size) or nine-sliced (corners kept, edges and middle stretched).
// Buttons have three of them, image views and panels one. Anchored at its lower-left corner,
// at (0, 0) of the widget, covering the widget's content size.

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteFrame.h"

#include <optional>

namespace engine {
class Sprite;
class Scale9Sprite;
} // namespace engine

namespace engine::ui {

class PictureNode : public Node {
public:
    ENGINE_CREATE_FUNC(PictureNode)
    bool init() override;

    // Shows the frame (null: nothing). Keeps the size, scale-9 choice and insets.
    void setFrame(SpriteFrame* frame);
    SpriteFrame* getFrame() const { return frame_.get(); }
    bool hasFrame() const { return frame_ != nullptr; }
    // The frame's own (untrimmed) size, or zero.
    Size getNaturalSize() const;

    // Nine-slice on or off; insets in the picture's points (none: a third of each side).
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const std::optional<Rect>& insets);
    const std::optional<Rect>& getCapInsets() const { return capInsets_; }

    // The size the picture covers.
    void setContentSize(const Size& size) override;

    // Grey drawing (a disabled button without its own disabled picture).
    void setGray(bool gray);
    bool isGray() const { return gray_; }

    // The node that draws: a Sprite or a Scale9Sprite, or null without a frame.
    Node* getRenderer() const { return renderer_; }

private:
    void rebuild();
    void fit();

    RefPtr<SpriteFrame> frame_;
    bool scale9_ = false;
    bool gray_ = false;
    std::optional<Rect> capInsets_;
    Node* renderer_ = nullptr; // child
    Sprite* sprite_ = nullptr;
    Scale9Sprite* scale9Sprite_ = nullptr;
};

} // namespace engine::ui
