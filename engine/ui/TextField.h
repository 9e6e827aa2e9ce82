#pragma once
// A one-line text input: shows its text, or its place-holder in the place-holder colour while
// empty. A tap on the field attaches it to the keyboard (TextInputRouter); typed text is
// appended up to the maximum length in characters, backspace removes the last character, and
// the return key, detachWithIME() or another field taking the keyboard detach it. A tap outside
// an attached field that reaches it also detaches it.
//
// Events go to the listener with the field as sender: ATTACH_WITH_IME, DETACH_WITH_IME,
// INSERT_TEXT, DELETE_BACKWARD.
//
// Reference counted; `create` hands out autoreleased fields. Main thread only.

#include "engine/scene/Label.h"
#include "engine/core/TextInputRouter.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine::ui {

class Text;

class TextField : public Widget, public TextInputReceiver {
public:
    enum class EventType { ATTACH_WITH_IME,
                           DETACH_WITH_IME,
                           INSERT_TEXT,
                           DELETE_BACKWARD };
    using TextFieldCallback = std::function<void(Ref* sender, EventType type)>;

    ENGINE_CREATE_FUNC(TextField)
    static TextField* create(const std::string& placeHolder, const std::string& fontFile, float fontSize);
    bool init() override;
    bool init(const std::string& placeHolder, const std::string& fontFile, float fontSize);
    ~TextField() override;

    void addEventListener(TextFieldCallback callback) { eventCallback_ = std::move(callback); }

    // Replaces the text (cut to the maximum length when one is set).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    size_t getStringLength() const;
    void setPlaceHolder(const std::string& placeHolder);
    const std::string& getPlaceHolder() const { return placeHolder_; }
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& color);
    void setFontSize(float size);
    float getFontSize() const;
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    // The most characters the field holds while the limit is enabled; 0 means no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }

    // Takes the keyboard; false when the field is disabled.
    bool attachWithIME();
    void detachWithIME();
    // What a layer calls to close the keyboard of a field the player is done with.
    void didNotSelectSelf() { detachWithIME(); }
    bool isAttachedWithIME() const;

    // TextInputReceiver.
    void insertText(std::string_view utf8) override;
    void deleteBackward() override;
    void didLoseKeyboard() override;

    // A given size becomes the box the text is laid out in.
    void setContentSize(const Size& size) override;
    bool onTouchBegan(const Vec2& worldPoint) override;
    void onExit() override;
    // Null when the font could not be used.
    Label* getVirtualRenderer() const;

protected:
    TextField() = default;
    template <class T, class... Args>
    friend T* ::engine::createAutoreleased(Args&&... args);

    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    // Shows the text or the place-holder and takes the shown text's size.
    void refresh();
    void emit(EventType type);
    std::string limited(const std::string& text) const;

    Text* display_ = nullptr; // internal child: what the field shows
    TextFieldCallback eventCallback_;
    std::string text_;
    std::string placeHolder_;
    Color4B textColor_ = Color4B::WHITE;
    Color4B placeHolderColor_{127, 127, 127, 255};
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
};

} // namespace engine::ui
