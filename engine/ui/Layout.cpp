/*
 * Draws a panel's background and can clip what is drawn inside it to its own rectangle. A solid
 * colour is drawn directly in draw, while a background image is an internal child that is rebuilt
 * from the stored settings whenever its name is set. Settings are stored first and passed to a
 * live image if there is one, so they may be given before or after the image.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/ui/PictureNode.h"
#include "engine/ui/PictureSource.h"

namespace engine::ui {

bool Layout::init() {
    if (!Widget::init()) return false;
    // Panels place their corner at their position, as designer files lay them out.
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::setBackGroundColor(const Color3B& color) {
    backgroundColor_ = color;
    colorType_ = BackGroundColorType::SOLID;
}

// An empty name removes the image and counts as success; false means that a name was given but no
// picture could be made for it.
bool Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    backgroundImageName_ = name;
    backgroundImageType_ = type;
    rebuildBackgroundImage();
    return name.empty() || backgroundImage_ != nullptr;
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    backgroundScale9_ = enabled;
    // The cast gives null when there is no image, so that case needs no check of its own; the
    // stored flag is then used by the next rebuild.
    if (auto* picture = dynamic_cast<PictureNode*>(backgroundImage_)) picture->setScale9Enabled(enabled);
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    backgroundCapInsets_ = capInsets;
    if (auto* picture = dynamic_cast<PictureNode*>(backgroundImage_)) picture->setCapInsets(capInsets);
}

// Removes the old image before looking up the new one, so a name that is not found leaves the
// panel without an image rather than with the previous one.
void Layout::rebuildBackgroundImage() {
    if (backgroundImage_ != nullptr) {
        removeInternalChild(backgroundImage_);
        backgroundImage_ = nullptr;
    }
    if (backgroundImageName_.empty()) return;
    SpriteFrame* frame = findPicture(backgroundImageName_, backgroundImageType_);
    if (frame == nullptr) return;
    PictureNode* picture = PictureNode::create();
    if (picture == nullptr) return;
    picture->setScale9Enabled(backgroundScale9_);
    picture->setCapInsets(backgroundCapInsets_);
    picture->setFrame(frame);
    picture->setContentSize(getContentSize());
    // Below every child, above the background colour this panel draws itself.
    addInternalChild(picture, -100000);
    backgroundImage_ = picture;
}

void Layout::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (backgroundImage_ != nullptr) backgroundImage_->setContentSize(size);
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    // A hidden panel or a null renderer takes the plain path, so no clip rectangle is pushed for
    // it.
    if (!clipping_ || renderer == nullptr || !isVisible()) {
        Widget::visit(renderer, parentToWorld, parentDirty);
        return;
    }
    // The clip rectangle is in the panel's own coordinates and needs the full transform.
    // Widget::visit still gets the parent's transform, as in the plain path; passing this one
    // would apply the panel's transform twice.
    const AffineTransform nodeToWorld = parentToWorld.after(getNodeToParentTransform());
    const Size& size = getContentSize();
    renderer->pushClipRect(Rect(0.0f, 0.0f, size.width, size.height), nodeToWorld);
    Widget::visit(renderer, parentToWorld, parentDirty);
    // Must match the push above, or the clip would carry over to whatever is drawn after this
    // panel.
    renderer->popClipRect();
}

void Layout::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (renderer == nullptr || colorType_ != BackGroundColorType::SOLID) return;
    const Color3B displayed = getDisplayedColor();
    // Multiplies the two opacities and rounds to the nearest step: 150 and 100 give 15127 / 255 =
    // 59, where plain division would give 58.
    const uint8_t alpha = static_cast<uint8_t>(
        (static_cast<unsigned>(backgroundOpacity_) * getDisplayedOpacity() + 127) / 255);
    if (alpha == 0) return;
    // The displayed colour tints the background per channel, rounding down: 200 under a tint of
    // 128 gives 100, and a tint of 255 changes nothing.
    const Color4B color(static_cast<uint8_t>(backgroundColor_.r * displayed.r / 255),
                        static_cast<uint8_t>(backgroundColor_.g * displayed.g / 255),
                        static_cast<uint8_t>(backgroundColor_.b * displayed.b / 255), alpha);
    renderer->drawSolidRect(getContentSize(), color, nodeToWorld);
}

Widget* Layout::createCloneInstance() const { return Layout::create(); }

void Layout::copySpecialProperties(const Widget* source) {
    const auto* layout = dynamic_cast<const Layout*>(source);
    if (layout == nullptr) return;
    colorType_ = layout->colorType_;
    backgroundColor_ = layout->backgroundColor_;
    backgroundOpacity_ = layout->backgroundOpacity_;
    backgroundScale9_ = layout->backgroundScale9_;
    backgroundCapInsets_ = layout->backgroundCapInsets_;
    backgroundImageName_ = layout->backgroundImageName_;
    backgroundImageType_ = layout->backgroundImageType_;
    clipping_ = layout->clipping_;
    // The size must be set before the rebuild, which fits the new image to it. The image is looked
    // up again by name, not taken from the source panel.
    Widget::setContentSize(layout->getContentSize());
    rebuildBackgroundImage();
}

} // namespace engine::ui
