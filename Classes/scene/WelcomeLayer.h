#pragma once
// The welcome screen: the designer layout "WelcomeLayer.csb" with the logo on a dark band, the
// animated title, and the four buttons (skill shop, start, rank, music). The notice on the
// skill-shop button tells the player that the next skill not yet bought is affordable; the
// music button shows and switches the stored music choice. Built anew on each entry, so both
// always reflect the current player data. Main thread only.

#include "engine/core/Layer.h"

#include <vector>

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

private:
    void onSkillClicked();
    void onStartClicked();
    void onRankClicked();
    void onMusicClicked();

    std::vector<engine::ui::Button*> buttons; // children of the layout tree
    engine::ui::Button* musicButton = nullptr;
};
