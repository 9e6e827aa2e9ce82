/*
 * Shows one picture through an internal child node and keeps that child the same size as the view.
 * Loading a picture, or asking for its natural size again, goes through adaptSize, which resizes
 * the view unless customSize_ is set. Opacity is handed to the picture by hand, because cascading
 * to children is switched off.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/PictureNode.h"
#include "engine/ui/PictureSource.h"

namespace engine::ui {

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    return createAutoreleased<ImageView>(name, type);
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    // A picture made transparent still shows what is put on it (the rank board hides a row's
    // default head this way and lays the downloaded picture over it), so its opacity does not
    // pass to its children. Colour still does.
    setCascadeOpacityEnabled(false);
    picture_ = PictureNode::create();
    if (picture_ == nullptr) return false;
    addInternalChild(picture_, -1);
    return true;
}

bool ImageView::init(const std::string& name, TextureResType type) {
    if (!init()) return false;
    loadTexture(name, type);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    name_ = name;
    type_ = type;
    picture_->setFrame(name.empty() ? nullptr : findPicture(name, type));
    adaptSize();
}

void ImageView::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    picture_->setScale9Enabled(enabled);
}

void ImageView::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    picture_->setCapInsets(capInsets);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    customSize_ = !ignore;
    adaptSize();
}

void ImageView::setContentSize(const Size& size) {
    // A call made before the picture exists comes from the base initialisation and must not count
    // as a size given by the caller.
    if (picture_ != nullptr) customSize_ = true;
    Widget::setContentSize(size);
    if (picture_ != nullptr) picture_->setContentSize(size);
}

void ImageView::updateDisplayedOpacity(uint8_t parentOpacity) {
    Widget::updateDisplayedOpacity(parentOpacity);
    // With cascading off the picture would miss the view's opacity, so the value the base has just
    // worked out is passed on here.
    if (picture_ != nullptr) picture_->updateDisplayedOpacity(getDisplayedOpacity());
}

void ImageView::adaptSize() {
    // Calls the base version, since the override would set customSize_. A 64x64 picture makes the
    // view 64x64; in a view given 100x50 it is stretched to 100x50 instead.
    if (!customSize_) Widget::setContentSize(picture_->getNaturalSize());
    picture_->setContentSize(getContentSize());
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* source) {
    const auto* view = dynamic_cast<const ImageView*>(source);
    if (view == nullptr) return;
    setScale9Enabled(view->scale9_);
    if (view->capInsets_) setCapInsets(*view->capInsets_);
    name_ = view->name_;
    type_ = view->type_;
    // Copies the frame itself rather than looking the name up again, and does so before adaptSize,
    // which measures it.
    picture_->setFrame(view->picture_->getFrame());
    customSize_ = view->customSize_;
    adaptSize();
    if (customSize_) setContentSize(view->getContentSize());
}

} // namespace engine::ui
