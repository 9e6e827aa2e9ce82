#pragma once
// The welcome screen: the designer layout "WelcomeLayer.csb" with the logo on a dark band, the
// animated title, and the four buttons (skill shop, start, rank, music). The notice on the
// skill-shop button tells the player that the next skill not yet bought is affordable; the
// music button shows and switches the stored music choice. Built anew on each entry, so both
// always reflect the current player data. When the player's store or user cache was found
// damaged at start, the first entry also says so across the top of the screen: what was lost
// and where the damaged copy is kept (told once). Main thread only.

#include "engine/core/Layer.h"

#include <vector>

namespace engine {
class Label;
}
namespace engine::ui {
class Button;
}

class WelcomeLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(WelcomeLayer)
    bool init() override;

    // Switches the touch handling of all four buttons on or off.
    void setButtonEnable(bool enable);

    // The four buttons in order: skill shop, start, rank, music (absent ones are left out).
    const std::vector<engine::ui::Button*>& getButtons() const { return buttons; }
    // The notice of damaged player data, or null when there was nothing to tell.
    engine::Label* getDamageNotice() const { return damageNoticeLabel; }

private:
    void onSkillClicked();
    void onStartClicked();
    void onRankClicked();
    void onMusicClicked();
    void showDamageNotice();

    std::vector<engine::ui::Button*> buttons; // children of the layout tree
    engine::ui::Button* musicButton = nullptr;
    engine::Label* damageNoticeLabel = nullptr; // a child of the layer
};
