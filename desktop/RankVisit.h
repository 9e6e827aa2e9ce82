#pragma once
// One visit to the world rank board as a player makes it from the welcome screen: the rank
// button; a player without a name is asked how to log in and picks the guest login with a name;
// then the board, which has shown its list once the loading panel is gone and the first rows
// have faded in (or it failed, or kept the player waiting too long). Make a fresh one per visit.

#include "engine/core/Scene.h"

#include <chrono>

class RankLayer;

namespace desktop {

class RankVisit {
public:
    // The guest name the pilots log in with.
    static constexpr const char* GUEST_NAME = "Autopilot";
    // Wall-clock seconds the board may take to answer before the visit goes on anyway.
    static constexpr double WAIT_SECONDS = 8.0;
    // Game seconds the rows take to fade in once the list has been answered.
    static constexpr float ROWS_SECONDS = 3.0f;

    // On the welcome screen, before a frame: the next touch of the way to the board. Returns
    // true on the frame after the guest name was typed (the last frame drawn shows it), so the
    // caller may show it before OK is pressed; the board comes by itself after that touch.
    bool stepLogin(engine::Scene* running);
    // On the board, before a frame, with the seconds the board has shown: whether it shows what
    // it will show (its rows, the failure panel, or nothing after the wait).
    bool boardSettled(RankLayer* board, float sceneSeconds);

private:
    int loginStep_ = 0;
    float answeredAt_ = 0;
    std::chrono::steady_clock::time_point shownAt_;
};

} // namespace desktop
