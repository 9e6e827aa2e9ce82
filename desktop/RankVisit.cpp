#include "RankVisit.h"

#include "SceneSearch.h"
#include "TouchInjector.h"

#include "scene/ChooseLoginWayLayer.h"
#include "scene/InputNameLayer.h"
#include "scene/RankLayer.h"
#include "scene/WelcomeLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/TextField.h"

namespace desktop {

bool RankVisit::stepLogin(engine::Scene* running) {
    WelcomeLayer* welcome = findBelow<WelcomeLayer>(running);
    if (welcome == nullptr) return false;
    if (loginStep_ == 0) {
        // The rank button: a player with a name goes straight to the board; one without is
        // asked how to log in.
        if (welcome->getButtons().size() >= 3 && tapNode(welcome->getButtons()[2])) loginStep_ = 1;
        return false;
    }
    if (loginStep_ == 1) {
        auto* choice = findBelow<ChooseLoginWayLayer>(running);
        if (choice == nullptr || choice->getNumberOfRunningActions() > 0) return false;
        if (tapNode(engine::ui::findWidget<engine::ui::Button>(choice, "guestBtn"))) loginStep_ = 2;
        return false;
    }
    if (loginStep_ == 2) {
        auto* name = findBelow<InputNameLayer>(running);
        if (name == nullptr || name->getNumberOfRunningActions() > 0) return false;
        if (auto* field = engine::ui::findWidget<engine::ui::TextField>(name, "nameTextField")) field->setString(GUEST_NAME);
        loginStep_ = 3;
        return false;
    }
    if (loginStep_ == 3) {
        // The frame drawn since shows the typed name: the caller may show it, then OK.
        auto* name = findBelow<InputNameLayer>(running);
        if (name == nullptr) return false;
        if (tapNode(engine::ui::findWidget<engine::ui::Button>(name, "loginBtn"))) loginStep_ = 4;
        return true;
    }
    return false;
}

bool RankVisit::boardSettled(RankLayer* board, float sceneSeconds) {
    if (board == nullptr) return false;
    const auto now = std::chrono::steady_clock::now();
    // A default time point means the board has not been seen yet, so the wait starts at the first
    // call that has a board.
    if (shownAt_ == std::chrono::steady_clock::time_point()) shownAt_ = now;
    // The loading panel goes when the list has been answered (an empty board too).
    const bool answered = board->getChildByTag(RankLayer::LOADING_PANEL_TAG) == nullptr;
    const bool failed = board->getChildByTag(RankLayer::FAILED_PANEL_TAG) != nullptr;
    const bool waitedLong = std::chrono::duration<double>(now - shownAt_).count() > WAIT_SECONDS;
    // Follows the scene's time while the loading panel is up and then stands still. If the panel
    // was last seen at 5 seconds, the rows count as shown from 8.
    if (!answered) answeredAt_ = sceneSeconds;
    return (answered && sceneSeconds - answeredAt_ >= ROWS_SECONDS) || failed || waitedLong;
}

} // namespace desktop
