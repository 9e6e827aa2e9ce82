#include "GiveUpPlay.h"

#include "TouchInjector.h"

#include "autoplay/GameBot.h"
#include "data/Constant.h"
#include "entity/Brick.h"
#include "manager/DataManager.h"
#include "newbieguide/NewbieGuideManager.h"
#include "scene/GameLayer.h"
#include "scene/GameScene.h"

namespace desktop {

namespace {
// Where the unaimed shots touch the column: well below the grid.
constexpr float kShotY = 300.0f;
} // namespace

int GiveUpPlay::nextColumn() {
    const int inTurn = shots_++ % Constant::INIT_COL;
    GameScene* scene = GameScene::getCurrent();
    GameLayer* layer = scene != nullptr ? scene->getGameLayer() : nullptr;
    if (aim_ != Aim::TO_LOSE || layer == nullptr || layer->getShootBrick() == nullptr) return inTurn;
    const int losing = GameBot().chooseLosingColumn(*DataManager::getGameScenInstance(),
                                                    layer->getShootBrick()->getColorIndex());
    return losing >= 0 ? losing : inTurn;
}

bool GiveUpPlay::step(float dt, const std::function<void(float)>& playStep) {
    played_ += dt;
    if (played_ < playSeconds_) {
        if (playStep) playStep(dt);
        return true;
    }
    if (played_ >= playSeconds_ + GIVE_UP_SECONDS_AT_MOST) return false;
    // An open guide waits for the touch it shows (the skill guide for a swipe, when the energy
    // bar first fills): the player step answers it, as a player follows the hand.
    if (NewbieGuideManager::getInstance()->isGuiding()) {
        if (playStep) playStep(dt);
        return true;
    }
    sinceShot_ += dt;
    if (sinceShot_ >= SHOT_SECONDS) {
        sinceShot_ = 0;
        tapColumn(nextColumn(), kShotY);
    }
    return true;
}

} // namespace desktop
