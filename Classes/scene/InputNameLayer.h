#pragma once
// The pop-up where a guest picks a name: typed, or drawn from the name table. Confirming checks
// the name (4 to 15 bytes after trimming; letters, digits and spaces only), creates the guest
// account on the game server, uploads the best score and opens the rank board at once, without
// waiting for the server. A touch outside the panel closes it; every touch is swallowed while
// it shows. Main thread only.

#include "engine/core/Layer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <string>

class InputNameLayer : public engine::Layer {
public:
    static constexpr int MIN_NAME_BYTES = 4;
    static constexpr int MAX_NAME_BYTES = 15;
    // How far the panel moves up while the on-screen keyboard is attached.
    static constexpr float KEYBOARD_LIFT = 100.0f;

    ENGINE_CREATE_FUNC(InputNameLayer)
    bool init() override;

    void textFieldEvent(engine::Ref* sender, engine::ui::TextField::EventType type);
    // "loginBtn": check the name and create the guest account.
    void onConfirm();
    // "randomNameBtn": a new name from the name table.
    void onRandomName();
    // A message in the validation line (why the player is asked for a name again).
    void showTip(const std::string& text);

    // The validation message, or empty when the name passes (the length test comes first).
    static std::string checkName(const std::string& trimmedName);

private:
    engine::ui::TextField* nameField = nullptr;
    engine::ui::Text* tipText = nullptr;
    engine::ui::ImageView* blueBgImage = nullptr;
    engine::ui::ImageView* grayBgImage = nullptr;
};
