#pragma once
// The screen the game shows instead of its first scene when it cannot start (StartCheck.h):
// the reason, in words for the player, on a plain dark background. It takes no input and
// needs no game file: the text is drawn with the engine's own font when the game's is
// missing. The game stays on it until it is closed; when neither font opens the screen is
// blank, and showsMessage() tells the program so that it can say the reason elsewhere.

#include "engine/core/Layer.h"

#include <string>

namespace engine {
class Label;
class Scene;
} // namespace engine

class ErrorScene : public engine::Layer {
public:
    // A new scene holding one error layer that shows `message`.
    static engine::Scene* createScene(const std::string& message);

    const std::string& getMessage() const { return message_; }
    // Whether the message is drawn: false when no font could show it.
    bool showsMessage() const { return showsMessage_; }

private:
    bool initWithMessage(const std::string& message);
    std::string message_;
    bool showsMessage_ = false;
};
