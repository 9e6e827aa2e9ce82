/*
 * Keeps the typed text and the place-holder apart and shows one of them through a single internal
 * Text child. Changes to the text, colours, font or size end in refresh(), which picks the string
 * and colour and then takes over the child's size. Keyboard input comes in through insertText and
 * deleteBackward once the field is attached to the router. Events go out through emit after the
 * state has changed, so a listener already sees the new text or attachment.
 */
#include "engine/render/DefaultFont.h"
#include "engine/ui/TextField.h"

#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// The byte length of the first n characters of UTF-8 text.
size_t bytesOfCharacters(const std::string& text, size_t characters) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only the others count. For "aéb" (4
        // bytes) and 2 characters the answer is 3, the start of "b"; a text that is too short
        // gives its full size.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == characters) return i;
            ++count;
        }
    }
    return text.size();
}
} // namespace

TextField* TextField::create(const std::string& placeHolder, const std::string& fontFile, float fontSize) {
    return createAutoreleased<TextField>(placeHolder, fontFile, fontSize);
}

bool TextField::init() { return init("", kDefaultFontFile, 24.0f); }

bool TextField::init(const std::string& placeHolder, const std::string& fontFile, float fontSize) {
    if (!Widget::init()) return false;
    placeHolder_ = placeHolder;
    display_ = Text::create("", fontFile, fontSize);
    if (display_ == nullptr) return false;
    display_->setAnchorPoint(Vec2::ZERO);
    display_->setTextVerticalAlignment(TextVAlignment::CENTER);
    addInternalChild(display_, -1);
    setTouchEnabled(true);
    refresh();
    return true;
}

// Goes to the router directly rather than through detachWithIME(), which would hand a
// half-destroyed field to the listener.
TextField::~TextField() {
    // The router keeps a plain pointer: it must not outlive this field.
    TextInputRouter::getInstance().detach(this);
}

void TextField::refresh() {
    if (display_ == nullptr) return;
    const bool showPlaceHolder = text_.empty();
    display_->setString(showPlaceHolder ? placeHolder_ : text_);
    display_->setTextColor(showPlaceHolder ? placeHolderColor_ : textColor_);
    // The base version is named on purpose: this class's own setContentSize would make the
    // measured size the text area and call refresh again without end.
    Widget::setContentSize(display_->getContentSize());
}

Label* TextField::getVirtualRenderer() const { return display_ ? display_->getVirtualRenderer() : nullptr; }

std::string TextField::limited(const std::string& text) const {
    if (!maxLengthEnabled_ || maxLength_ <= 0) return text;
    return text.substr(0, bytesOfCharacters(text, static_cast<size_t>(maxLength_)));
}

void TextField::setString(const std::string& text) {
    text_ = limited(text);
    refresh();
}

size_t TextField::getStringLength() const { return utf8Length(text_); }

void TextField::setPlaceHolder(const std::string& placeHolder) {
    placeHolder_ = placeHolder;
    refresh();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeHolderColor_ = color;
    refresh();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refresh();
}

void TextField::setFontSize(float size) {
    display_->setFontSize(size);
    refresh();
}

float TextField::getFontSize() const { return display_->getFontSize(); }

void TextField::setFontName(const std::string& fontFile) {
    display_->setFontName(fontFile);
    refresh();
}

const std::string& TextField::getFontName() const { return display_->getFontName(); }

void TextField::setTextHorizontalAlignment(TextHAlignment alignment) { display_->setTextHorizontalAlignment(alignment); }

void TextField::setTextVerticalAlignment(TextVAlignment alignment) { display_->setTextVerticalAlignment(alignment); }

void TextField::setMaxLengthEnabled(bool enabled) {
    maxLengthEnabled_ = enabled;
    // A limit cuts text already held, with no event, and lifting it later does not bring the cut
    // part back.
    text_ = limited(text_);
    refresh();
}

void TextField::setMaxLength(int length) {
    // Negative lengths become 0, which limited() treats as no limit.
    maxLength_ = length < 0 ? 0 : length;
    text_ = limited(text_);
    refresh();
}

void TextField::setContentSize(const Size& size) {
    // Node's own initialisation sets a size before the display exists.
    if (display_ == nullptr) {
        Widget::setContentSize(size);
        return;
    }
    display_->setTextAreaSize(size);
    refresh();
}

void TextField::emit(EventType type) {
    RefPtr<TextField> keepAlive(this);
    // The callback is copied before the call, so a listener may replace eventCallback_ while it
    // runs.
    if (auto callback = eventCallback_) callback(this, type);
}

bool TextField::attachWithIME() {
    if (!isEnabled()) return false;
    TextInputRouter& router = TextInputRouter::getInstance();
    // A repeated tap on an attached field ends here, without a second event.
    if (router.isAttached(this)) return true;
    router.attach(this);
    emit(EventType::ATTACH_WITH_IME);
    return true;
}

void TextField::detachWithIME() {
    TextInputRouter& router = TextInputRouter::getInstance();
    if (!router.isAttached(this)) return;
    router.detach(this);
    emit(EventType::DETACH_WITH_IME);
}

bool TextField::isAttachedWithIME() const { return TextInputRouter::getInstance().isAttached(this); }

void TextField::didLoseKeyboard() { emit(EventType::DETACH_WITH_IME); }

void TextField::insertText(std::string_view utf8) {
    const size_t newline = utf8.find('\n');
    // Without a newline, find gives npos and substr takes everything. With "ab\ncd", "ab" is added
    // and the rest is dropped.
    const std::string_view typed = utf8.substr(0, newline);
    if (!typed.empty()) {
        const std::string before = text_;
        text_ = limited(text_ + std::string(typed));
        // A full field leaves the text unchanged and sends no event. With a limit of 5, "abcd"
        // plus "ef" becomes "abcde" and does send one.
        if (text_ != before) {
            refresh();
            emit(EventType::INSERT_TEXT);
        }
    }
    // The return key closes the keyboard.
    if (newline != std::string_view::npos) detachWithIME();
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Walks back from the last byte to the first byte of its character: in "aé" cut goes from 2 to
    // 1, leaving "a".
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    text_.erase(cut);
    refresh();
    emit(EventType::DELETE_BACKWARD);
}

bool TextField::onTouchBegan(const Vec2& worldPoint) {
    const bool taken = Widget::onTouchBegan(worldPoint);
    if (taken) {
        attachWithIME();
    } else if (isAttachedWithIME()) {
        detachWithIME();
    }
    return taken;
}

void TextField::onExit() {
    detachWithIME();
    Widget::onExit();
}

Widget* TextField::createCloneInstance() const { return TextField::create(); }

void TextField::copySpecialProperties(const Widget* source) {
    const auto* field = dynamic_cast<const TextField*>(source);
    if (field == nullptr) return;
    // The copied style may carry the place-holder's colour if the source was empty; the closing
    // refresh sets the right one.
    display_->copyTextStyle(*field->display_);
    placeHolder_ = field->placeHolder_;
    textColor_ = field->textColor_;
    placeHolderColor_ = field->placeHolderColor_;
    maxLengthEnabled_ = field->maxLengthEnabled_;
    maxLength_ = field->maxLength_;
    // Needs no cutting, as the source already kept its text within the same limit.
    text_ = field->text_;
    eventCallback_ = field->eventCallback_;
    refresh();
}

} // namespace engine::ui
