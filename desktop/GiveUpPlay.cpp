#include "GiveUpPlay.h"

#include "TouchInjector.h"

#include "data/Constant.h"

namespace desktop {

namespace {
// Where the unaimed shots touch the column: well below the grid.
constexpr float kShotY = 300.0f;
} // namespace

bool GiveUpPlay::step(float dt, const std::function<void(float)>& playStep) {
    played_ += dt;
    if (played_ < playSeconds_) {
        if (playStep) playStep(dt);
        return true;
    }
    if (played_ >= playSeconds_ + GIVE_UP_SECONDS_AT_MOST) return false;
    sinceShot_ += dt;
    if (sinceShot_ >= SHOT_SECONDS) {
        sinceShot_ = 0;
        tapColumn(shots_++ % Constant::INIT_COL, kShotY);
    }
    return true;
}

} // namespace desktop
