#pragma once
// Routes keyboard text to the one text field that currently has the keyboard.
//
// A text field attaches itself when the player taps it and detaches when it is done; while it is
// attached, the window backend forwards typed text (UTF-8) and the backspace key here, and the
// router hands them to the field. The backend also installs a switch that the router flips when
// the first field attaches and the last one detaches, so that the desktop window starts and
// stops its text input (and a phone would show and hide its on-screen keyboard).
//
// Main thread only. The router never owns a receiver: a receiver that goes away must detach
// itself first (TextField does so in its destructor).

#include <functional>
#include <string_view>

namespace engine {

// What a text field implements to receive keyboard input.
class TextInputReceiver {
public:
    virtual ~TextInputReceiver() = default;
    // Typed text, UTF-8; "\n" stands for the return key.
    virtual void insertText(std::string_view utf8) = 0;
    // The backspace key: removes the last character (a whole UTF-8 sequence).
    virtual void deleteBackward() = 0;
    // The router took the keyboard away (another receiver attached, or detachAll was called).
    // Not called for the receiver's own detach().
    virtual void didLoseKeyboard() {}
};

class TextInputRouter {
public:
    // Called with true when text input should start, false when it should stop.
    using KeyboardSwitch = std::function<void(bool active)>;

    static TextInputRouter& getInstance();

    // Installed by the window backend; an empty switch is allowed (no window: tests, offscreen).
    void setKeyboardSwitch(KeyboardSwitch keyboardSwitch);

    // Makes the receiver the one that gets keyboard input, turning text input on when nobody
    // had it. A previous receiver is told didLoseKeyboard(). Attaching the current receiver
    // again changes nothing. A null receiver is refused (returns false).
    bool attach(TextInputReceiver* receiver);
    // Stops routing to the receiver and turns text input off, when it is the current one;
    // otherwise does nothing.
    void detach(TextInputReceiver* receiver);
    // Takes the keyboard from whoever has it (a scene change), telling it didLoseKeyboard().
    void detachAll();

    TextInputReceiver* current() const { return current_; }
    bool isAttached(const TextInputReceiver* receiver) const {
        return receiver != nullptr && current_ == receiver;
    }
    bool isKeyboardActive() const { return current_ != nullptr; }

    // Entry points of the window backend. Without a receiver the input is dropped.
    void insertText(std::string_view utf8);
    void deleteBackward();

private:
    TextInputRouter() = default;
    void switchKeyboard(bool active);

    TextInputReceiver* current_ = nullptr;
    KeyboardSwitch keyboardSwitch_;
};

} // namespace engine
