/*
 * Keeps the text and its style in its own fields and shows them through a label held as an
 * internal child. Setters store the value first and then update the label, or replace it through
 * rebuildLabel when the font or its size changes. Where the measurements may change, refresh then
 * fits the widget to the label or the text area. Nothing is built or measured until init has set
 * ready_.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

size_t utf8Length(const std::string& text) {
    size_t count = 0;
    for (unsigned char byte : text) {
        // Continuation bytes have the top bits 10. In "aé" (61 C3 A9) the bytes 61 and C3 count
        // and A9 does not, giving 2.
        if ((byte & 0xC0) != 0x80) ++count;
    }
    return count;
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return createAutoreleased<Text>(text, fontFile, fontSize);
}

bool Text::init() {
    if (!Widget::init()) return false;
    ready_ = true;
    rebuildLabel();
    return true;
}

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize) {
    // The fields are filled before init() runs, because it builds the label from them.
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    return init();
}

size_t Text::getStringLength() const { return utf8Length(text_); }

void Text::rebuildLabel() {
    if (!ready_) return;
    if (label_ != nullptr) {
        removeInternalChild(label_);
        label_ = nullptr;
    }
    // A null label is allowed: the fields keep the text and style, the other methods test for it,
    // and the next font change tries again.
    label_ = Label::createWithTTF(text_, fontFile_, fontSize_, areaSize_, hAlignment_, vAlignment_);
    if (label_ != nullptr) {
        label_->setAnchorPoint(Vec2::ZERO);
        label_->setTextColor(textColor_);
        if (outlineSize_ > 0) label_->enableOutline(outlineColor_, outlineSize_);
        addInternalChild(label_, -1);
    }
    refresh();
}

void Text::refresh() {
    if (!ready_) return;
    Size size = areaSize_;
    if (label_ != nullptr) {
        label_->setPosition(Vec2::ZERO);
        // An area of (0, 0) takes the label's size, (200, 0) keeps the width 200 and takes the
        // label's height, and (200, 80) is used as given.
        if (areaSize_.width <= 0.0f && areaSize_.height <= 0.0f) size = label_->getContentSize();
        else if (areaSize_.height <= 0.0f) size = Size(areaSize_.width, label_->getContentSize().height);
    }
    // The base version is called on purpose. This class's own setContentSize would turn the fitted
    // size into a text area and call refresh again, without end.
    Widget::setContentSize(size);
}

void Text::setString(const std::string& text) {
    text_ = text;
    if (label_ != nullptr) label_->setString(text);
    refresh();
}

void Text::setFontSize(float size) {
    // The font size is an argument of the label's creation, so the label is made anew.
    fontSize_ = size;
    rebuildLabel();
}

void Text::setFontName(const std::string& fontFile) {
    fontFile_ = fontFile;
    rebuildLabel();
}

void Text::setTextColor(const Color4B& color) {
    textColor_ = color;
    if (label_ != nullptr) label_->setTextColor(color);
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    // The label takes both alignments in one call, so the stored vertical one goes along
    // unchanged.
    if (label_ != nullptr) label_->setAlignment(hAlignment_, vAlignment_);
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
    if (label_ != nullptr) label_->setAlignment(hAlignment_, vAlignment_);
}

void Text::setTextAreaSize(const Size& size) {
    areaSize_ = size;
    if (label_ != nullptr) label_->setDimensions(size.width, size.height);
    refresh();
}

void Text::setContentSize(const Size& size) {
    // Node's own initialisation sets a size before the text exists.
    if (!ready_) {
        Widget::setContentSize(size);
        return;
    }
    setTextAreaSize(size);
}

void Text::enableOutline(const Color4B& color, int outlineSize) {
    outlineColor_ = color;
    outlineSize_ = outlineSize;
    if (label_ != nullptr) label_->enableOutline(color, outlineSize);
    refresh();
}

void Text::disableEffect() {
    outlineSize_ = 0;
    if (label_ != nullptr) label_->disableEffect();
    refresh();
}

Widget* Text::createCloneInstance() const { return Text::create(); }

void Text::copyTextStyle(const Text& source) {
    fontFile_ = source.fontFile_;
    fontSize_ = source.fontSize_;
    textColor_ = source.textColor_;
    hAlignment_ = source.hAlignment_;
    vAlignment_ = source.vAlignment_;
    areaSize_ = source.areaSize_;
    outlineColor_ = source.outlineColor_;
    outlineSize_ = source.outlineSize_;
    // The fields are copied directly and the label is built once at the end, not once per setter.
    rebuildLabel();
}

void Text::copySpecialProperties(const Widget* source) {
    const auto* text = dynamic_cast<const Text*>(source);
    if (text == nullptr) return;
    // Must come before copyTextStyle, whose rebuildLabel makes the label from text_.
    text_ = text->text_;
    copyTextStyle(*text);
}

} // namespace engine::ui
