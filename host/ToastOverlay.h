#pragma once
// The desktop's toasts: a short message in a dark band near the bottom of the screen, drawn
// over the running scene for a moment and faded out. A new toast replaces the one showing.
//
// Ownership as any engine node; the toast removes itself when its time is over. Main thread.

#include "engine/core/Node.h"

#include <string>

// A node of its own (not the band itself) so the fade reaches band and text alike while the
// band stays see-through and the text solid.
class ToastOverlay : public engine::Node {
public:
    static constexpr int TAG = 1005;
    static constexpr int Z_ORDER = 10000;
    static constexpr float SHOW_SECONDS = 1.6f;
    static constexpr float FADE_SECONDS = 0.4f;

    static ToastOverlay* create(const std::string& text);
    bool initWithText(const std::string& text);
    const std::string& getText() const { return text_; }

    // Puts a toast with the text on the running scene in place of any toast there. False (the
    // text only logged) when no scene is running.
    static bool showOnRunningScene(const std::string& text);

private:
    std::string text_;
};
