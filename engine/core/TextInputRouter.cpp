/*
 * Holds one pointer to the receiver that has the keyboard and forwards typed text and backspaces
 * to it, dropping them while nobody does. attach, detach and detachAll change the pointer before
 * they call out, so a receiver or switch that asks the router from inside its callback sees the
 * new state.
 */
#include "engine/core/TextInputRouter.h"

namespace engine {

TextInputRouter& TextInputRouter::getInstance() {
    static TextInputRouter router;
    return router;
}

void TextInputRouter::setKeyboardSwitch(KeyboardSwitch keyboardSwitch) {
    keyboardSwitch_ = std::move(keyboardSwitch);
    // A backend installed while a field already holds the keyboard must start input at once.
    if (current_ != nullptr) switchKeyboard(true);
}

bool TextInputRouter::attach(TextInputReceiver* receiver) {
    if (receiver == nullptr) return false;
    if (current_ == receiver) return true;
    TextInputReceiver* previous = current_;
    current_ = receiver;
    if (previous != nullptr) {
        // The keyboard stays on: it only changes hands.
        previous->didLoseKeyboard();
    } else {
        switchKeyboard(true);
    }
    return true;
}

void TextInputRouter::detach(TextInputReceiver* receiver) {
    if (receiver == nullptr || current_ != receiver) return;
    current_ = nullptr;
    switchKeyboard(false);
}

void TextInputRouter::detachAll() {
    // Kept aside because current_ is cleared before the receiver is told: a receiver that calls
    // detach from didLoseKeyboard is no longer current, so the switch is not flipped off twice.
    TextInputReceiver* previous = current_;
    if (previous == nullptr) return;
    current_ = nullptr;
    switchKeyboard(false);
    previous->didLoseKeyboard();
}

void TextInputRouter::insertText(std::string_view utf8) {
    if (current_ != nullptr && !utf8.empty()) current_->insertText(utf8);
}

void TextInputRouter::deleteBackward() {
    if (current_ != nullptr) current_->deleteBackward();
}

void TextInputRouter::switchKeyboard(bool active) {
    if (keyboardSwitch_) keyboardSwitch_(active);
}

} // namespace engine
