#pragma once
// The front-end scenes played headless: everything the playing-scene fixture gives (clean
// engine, fresh player store, generated assets and tables, the null audio backend, a manual
// clock that moves with the frames), plus the player's record written before a screen is
// entered through the scene manager, and lookups of the welcome and shop layers.

#include "GameSceneFixture.h"

#include <vector>

class BuySkillLayer;
class WelcomeLayer;

namespace apptest {

struct FrontEndPlayer {
    int coins = 0;
    int chosenSkill = 1;
    std::vector<int> ownedSkills = {1};
    float musicVolume = 0.5f;
    bool firstEntry = false; // the store has never been written
};

class FrontEndTest : public scenetest::GameSceneTest {
protected:
    static constexpr float FADE_FRAMES = 40; // a little more than the 0.5-s fade

    void preparePlayer(const FrontEndPlayer& player);
    // Switches through the scene manager and runs frames until the fade is over.
    void enterWelcome();
    void enterShop();

    WelcomeLayer* welcome() const;
    BuySkillLayer* shop() const;
    // A touch down, moved by dx and up, each one frame apart, starting at the point.
    void drag(const engine::Vec2& from, float dx);
    // The shop's icon nearest the middle of the screen.
    int middleIcon() const;
};

} // namespace apptest
