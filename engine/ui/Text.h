#pragma once
// A text as a widget: a TrueType label with font, size, colour, alignment and an optional
// outline. Without an area size the widget fits the text; with one the text wraps inside it.
// When the font file is missing the widget keeps its text (getString) but draws nothing.
//
// Reference counted; `create` hands out autoreleased texts. Main thread only.

#include "engine/render/DefaultFont.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class Text : public Widget {
public:
    ENGINE_CREATE_FUNC(Text)
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Number of UTF-8 characters.
    size_t getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return fontFile_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return hAlignment_; }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return vAlignment_; }
    // The box the text wraps in; Size::ZERO: fit the text.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return areaSize_; }
    void enableOutline(const Color4B& color, int outlineSize = 1);
    void disableEffect();

    // A given size becomes the text area.
    void setContentSize(const Size& size) override;

    // Takes the source's font, size, colour, alignments, text area and outline (not its text);
    // clones of texts and of text fields share it.
    void copyTextStyle(const Text& source);
    // Null when the font could not be used.
    Label* getVirtualRenderer() const { return label_; }

protected:
    Text() = default;
    template <class T, class... Args>
    friend T* ::engine::createAutoreleased(Args&&... args);

    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    void rebuildLabel();
    void refresh();

    Label* label_ = nullptr; // internal child
    std::string text_;
    std::string fontFile_ = kDefaultFontFile;
    float fontSize_ = 24.0f;
    Color4B textColor_ = Color4B::WHITE;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Size areaSize_;
    Color4B outlineColor_ = Color4B::BLACK;
    int outlineSize_ = 0;
    bool ready_ = false;
};

// Number of characters of UTF-8 text (continuation bytes are not counted).
size_t utf8Length(const std::string& text);

} // namespace engine::ui
