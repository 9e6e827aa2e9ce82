/*
 * Writes a player's record, switches to the welcome or shop screen and hands tests the layer on
 * show. The record has to be prepared before the screen is entered. Lookups ask the director for
 * its running scene on every call, so they follow scene changes and give null when another scene
 * is running.
 */
#include "FrontEndFixture.h"

#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "scene/BuySkillLayer.h"
#include "scene/BuySkillScene.h"
#include "scene/WelcomeLayer.h"
#include "scene/WelcomeScene.h"

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Sprite.h"

#include <cmath>

namespace apptest {

void FrontEndTest::preparePlayer(const FrontEndPlayer& player) {
    // A first entry leaves the store untouched, so the other fields of the player are ignored.
    if (player.firstEntry) return;
    UserDataManager* user = UserDataManager::getInstance();
    user->getIsFirstEnter(); // entered before: the welcome screen keeps this record
    user->initFirstEnterUserData();
    user->setUserCoin(player.coins);
    user->setUserBackgroundAudioVolume(player.musicVolume);
    for (int id : player.ownedSkills) user->buySkillByIndex(id);
    user->setUserSkillIndex(player.chosenSkill);
    user->setGuideShootedBrick();
    user->setGuideUsedSkill();
    UserDataManager::destory();
}

void FrontEndTest::enterWelcome() {
    SceneManager::getInstance()->toWelcomeScene();
    frames(static_cast<int>(FADE_FRAMES));
}

void FrontEndTest::enterShop() {
    SceneManager::getInstance()->toBuySkillScene();
    frames(static_cast<int>(FADE_FRAMES));
}

WelcomeLayer* FrontEndTest::welcome() const {
    auto* scene = dynamic_cast<WelcomeScene*>(director()->getRunningScene());
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<WelcomeLayer*>(child)) return layer;
    return nullptr;
}

BuySkillLayer* FrontEndTest::shop() const {
    auto* scene = dynamic_cast<BuySkillScene*>(director()->getRunningScene());
    return scene != nullptr ? scene->getBuySkillLayer() : nullptr;
}

void FrontEndTest::drag(const engine::Vec2& from, float dx) {
    engine::EventDispatcher* touches = director()->getEventDispatcher();
    touches->dispatchTouchBegan(0, from);
    frames(1);
    // With dx = 100 the touch moves to +50, then +100, and lifts at +100, so the release adds no
    // movement. A negative dx drags left.
    touches->dispatchTouchMoved(0, from + engine::Vec2(dx / 2.0f, 0.0f));
    frames(1);
    touches->dispatchTouchMoved(0, from + engine::Vec2(dx, 0.0f));
    frames(1);
    touches->dispatchTouchEnded(0, from + engine::Vec2(dx, 0.0f));
    frames(1);
}

int FrontEndTest::middleIcon() const {
    // The shop must be the running scene here, as its layer is used without a null check.
    const auto& icons = shop()->getSkillIcons();
    int best = -1;
    float nearest = 1e9f;
    for (size_t i = 0; i < icons.size(); ++i) {
        float d = std::fabs(icons[i]->getPosition().x - 270.0f);
        // Icons at x = 150, 260 and 400 lie 120, 10 and 130 from the middle, giving index 1. A tie
        // keeps the lower index, and an empty list gives -1.
        if (d < nearest) {
            nearest = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace apptest
