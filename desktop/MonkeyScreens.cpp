/*
 * Turns per-frame snapshots into counts of entries: afterFrame works out which places are on show,
 * compares them with the snapshot kept from the frame before, and counts a place when it goes from
 * hidden to shown. Staying on a screen for hundreds of frames therefore adds one. summary only
 * formats the counts gathered so far.
 */
#include "MonkeyScreens.h"

#include "SceneSearch.h"

#include "newbieguide/NewbieGuideManager.h"
#include "scene/ChooseLoginWayLayer.h"
#include "scene/InputNameLayer.h"
#include "scene/LoginLogicLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace desktop {

namespace {
// In the order of Place, whose values index this table; a new place needs its name at the same
// position.
const char* const kPlaceNames[] = {"welcome", "shop", "playing", "rank", "login choice",
                                   "guest name", "facebook login", "shooting guide", "skill guide"};
} // namespace

void MonkeyScreens::afterFrame() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    const std::string scene = settledSceneName();
    bool now[kPlaces] = {};
    now[kWelcome] = scene == "welcome";
    now[kShop] = scene == "shop";
    now[kPlaying] = scene == "playing";
    now[kRank] = scene == "rank";
    // The login panels open over the welcome screen and the rank board only: the walks through
    // the playing scene's many bricks are spared.
    if (scene == "welcome" || scene == "rank") {
        now[kLoginChoice] = findBelow<ChooseLoginWayLayer>(running) != nullptr;
        now[kGuestName] = findBelow<InputNameLayer>(running) != nullptr;
        now[kFacebookLogin] = findBelow<LoginLogicLayer>(running) != nullptr;
    } else {
        // While a fade leaves the scene name empty, a panel keeps its last state, so it is not
        // counted again when the same screen settles; a settled shop or playing scene clears it.
        for (int place : {kLoginChoice, kGuestName, kFacebookLogin}) now[place] = shown_[place] && scene.empty();
    }
    const NewbieGuideManager* guide = NewbieGuideManager::getInstance();
    now[kShootGuide] = guide->getCurrentGuide() == NewbieGuideManager::GUIDE_SHOOT_BRICK;
    now[kSkillGuide] = guide->getCurrentGuide() == NewbieGuideManager::GUIDE_USE_SKILL;
    for (int place = 0; place < kPlaces; ++place) {
        // A fade between two screens shows neither: the screen counts once it has settled.
        if (scene.empty() && place <= kRank) continue;
        if (now[place] && !shown_[place]) ++entered_[place];
        shown_[place] = now[place];
    }
}

std::string MonkeyScreens::summary() const {
    std::string text;
    for (int place = 0; place < kPlaces; ++place) {
        // Semicolons set the login panels and the guides apart as groups.
        text += place == 0 ? "" : (place == kLoginChoice || place == kShootGuide ? "; " : ", ");
        text += std::string(kPlaceNames[place]) + " " + std::to_string(entered_[place]);
    }
    return text;
}

} // namespace desktop
