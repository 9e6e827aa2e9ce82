/*
 * Shows one of three stacked pictures according to the enabled and highlighted state, with an
 * optional title on top. Loading a picture stores its name, sets the frame, then redoes the layout
 * and the visibility, since a missing frame changes which picture stands in. The size follows the
 * normal picture until customSize_ is set; from then on the pictures are fitted to the given size.
 * The child pointers stay null until init has run, so code that the base initialisation can reach
 * checks them first.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"
#include "engine/ui/PictureNode.h"
#include "engine/ui/PictureSource.h"

namespace engine::ui {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createAutoreleased<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init()) return false;
    normal_ = PictureNode::create();
    pressed_ = PictureNode::create();
    disabled_ = PictureNode::create();
    if (normal_ == nullptr || pressed_ == nullptr || disabled_ == nullptr) return false;
    // The pictures share one level below the title, which is added at 1. Their mutual order does
    // not matter because onStateChanged shows just one at a time.
    addInternalChild(normal_, -2);
    addInternalChild(pressed_, -2);
    addInternalChild(disabled_, -2);
    setTouchEnabled(true);
    onStateChanged();
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    // The pictures must exist before loading, because loadInto uses them without a null check.
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

// The name is stored even when the lookup finds nothing, so the name getters report what was asked
// for, not what is shown.
void Button::loadInto(PictureNode* picture, std::string& storedName, const std::string& name, TextureResType type) {
    storedName = name;
    picture->setFrame(name.empty() ? nullptr : findPicture(name, type));
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    normalType_ = type;
    loadInto(normal_, normalName_, name, type);
    // Only the normal picture can change the button's size; the pressed and disabled loaders just
    // fit their picture to the current one.
    adaptSize();
    onStateChanged();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    pressedType_ = type;
    loadInto(pressed_, pressedName_, name, type);
    layoutChildren();
    onStateChanged();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    disabledType_ = type;
    loadInto(disabled_, disabledName_, name, type);
    layoutChildren();
    onStateChanged();
}

void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    for (PictureNode* picture : {normal_, pressed_, disabled_}) picture->setScale9Enabled(enabled);
    layoutChildren();
}

void Button::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    for (PictureNode* picture : {normal_, pressed_, disabled_}) picture->setCapInsets(capInsets);
}

void Button::setContentSize(const Size& size) {
    // Called from Node's initialisation before the pictures exist.
    if (normal_ != nullptr) customSize_ = true;
    // The base version is called by name here and in adaptSize. Going through this override from
    // adaptSize would set customSize_ and stop the size from following the picture.
    Widget::setContentSize(size);
    layoutChildren();
}

// Passing false freezes the current size: a button at 100x40 stays so when a 200x80 normal picture
// is loaded later. Passing true takes the natural size at once.
void Button::ignoreContentAdaptWithSize(bool ignore) {
    customSize_ = !ignore;
    adaptSize();
}

void Button::adaptSize() {
    if (!customSize_ && normal_ != nullptr) Widget::setContentSize(normal_->getNaturalSize());
    layoutChildren();
}

// Centres and sizes the pictures and centres the title; at 200x80 they sit at (100, 40). It has to
// run again after a change of size or when a title is created.
void Button::layoutChildren() {
    if (normal_ == nullptr) return;
    const Size& size = getContentSize();
    for (PictureNode* picture : {normal_, pressed_, disabled_}) {
        // Pictures scale around the button's centre when the pressed zoom applies.
        picture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        picture->setPosition(size.width * 0.5f, size.height * 0.5f);
        picture->setContentSize(size);
    }
    if (title_ != nullptr) title_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

// Derives the look afresh from the current state, so it can be called repeatedly and in any order
// with the loaders. Being disabled wins over being highlighted.
void Button::onStateChanged() {
    if (normal_ == nullptr) return;
    const bool disabledLook = !isEnabled();
    const bool pressedLook = !disabledLook && isHighlighted();
    const bool hasPressed = pressed_->hasFrame();
    const bool hasDisabled = disabled_->hasFrame();

    // The normal picture gives way only when the state's own picture has a frame, so exactly one
    // of the three is visible.
    normal_->setVisible((!pressedLook || !hasPressed) && (!disabledLook || !hasDisabled));
    pressed_->setVisible(pressedLook && hasPressed);
    disabled_->setVisible(disabledLook && hasDisabled);
    normal_->setGray(disabledLook && !hasDisabled);
    // With the default zoom scale of 0.1 the factor is 1.1. The scale goes on the picture and
    // title, not on the button, so the button's own scale and content size stay as they are.
    const float zoom = pressedLook && !hasPressed && pressedActionEnabled_ ? 1.0f + zoomScale_ : 1.0f;
    normal_->setScale(zoom);
    if (title_ != nullptr) title_->setScale(zoom);
}

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    updateTitle();
}

void Button::setTitleColor(const Color3B& color) {
    // Kept even without a title, because updateTitle applies the stored colour when it creates the
    // label. The font name and size work the same way.
    titleColor_ = color;
    if (title_ != nullptr) title_->setTextColor(Color4B(color, 255));
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_ != nullptr) title_->setTTFConfig(TTFConfig(titleFont_, titleFontSize_));
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    if (title_ != nullptr) title_->setTTFConfig(TTFConfig(titleFont_, titleFontSize_));
}

// Creates the label on the first text that is not empty. Later calls reuse it, and an empty text
// then blanks the label without removing it. If creation fails, title_ stays null and the next
// setTitleText tries again.
void Button::updateTitle() {
    if (title_ == nullptr) {
        if (titleText_.empty()) return;
        title_ = Label::createWithTTF(titleText_, titleFont_, titleFontSize_);
        if (title_ == nullptr) return; // the font is missing; Label has logged it
        title_->setTextColor(Color4B(titleColor_, 255));
        addInternalChild(title_, 1);
        layoutChildren();
        return;
    }
    title_->setString(titleText_);
}

Widget* Button::createCloneInstance() const { return Button::create(); }

// Does nothing when the source is not a Button. Frames are set before adaptSize, which reads the
// normal picture's natural size, and the font and colour before setTitleText, which may create the
// label from them.
void Button::copySpecialProperties(const Widget* source) {
    const auto* button = dynamic_cast<const Button*>(source);
    if (button == nullptr) return;
    setScale9Enabled(button->scale9_);
    if (button->capInsets_) setCapInsets(*button->capInsets_);
    // The frames themselves, so a clone looks the same even when a picture came from code.
    normalName_ = button->normalName_;
    pressedName_ = button->pressedName_;
    disabledName_ = button->disabledName_;
    normalType_ = button->normalType_;
    pressedType_ = button->pressedType_;
    disabledType_ = button->disabledType_;
    normal_->setFrame(button->normal_->getFrame());
    pressed_->setFrame(button->pressed_->getFrame());
    disabled_->setFrame(button->disabled_->getFrame());
    customSize_ = button->customSize_;
    adaptSize();
    // With customSize_ set, adaptSize leaves the size alone, so the given size is copied here.
    if (customSize_) setContentSize(button->getContentSize());
    pressedActionEnabled_ = button->pressedActionEnabled_;
    zoomScale_ = button->zoomScale_;
    titleFont_ = button->titleFont_;
    titleFontSize_ = button->titleFontSize_;
    titleColor_ = button->titleColor_;
    setTitleText(button->titleText_);
    // The frames and the zoom settings were assigned directly, without the setters that refresh
    // the look.
    onStateChanged();
}

} // namespace engine::ui
