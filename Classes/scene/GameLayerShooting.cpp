// The playing layer: the shoot brick, a tap firing a copy of it up a column, and its arrival.
#include "scene/GameLayer.h"

#include "data/Constant.h"
#include "entity/Brick.h"
#include "manager/SimpleAudio.h"
#include "manager/UserDataManager.h"
#include "platform/UmengUtil.h"

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"

namespace {
// How fast the copy flies up its column, points per second.
constexpr float kShotSpeed = 5000.0f;
constexpr int kShotZ = 10;
// The column whose lowest brick the guided first shot matches.
constexpr int kGuidedColumn = 1;
} // namespace

int GameLayer::lowestColorOfColumn(int col) const {
    DataManager* dm = DataManager::getGameScenInstance();
    const BrickGrid& actual = dm->getBrickActualData();
    if (col < 0 || col >= dm->getColCount()) return BrickData::COLOR_NONE;
    for (int r = 0; r < dm->getRowCount(); ++r) {
        const BrickData* cell = actual[r][col].get();
        if (!isEmptyCell(cell)) return cell->getColorIndex();
    }
    return BrickData::COLOR_NONE;
}

void GameLayer::createShootBrick() {
    DataManager* dm = DataManager::getGameScenInstance();
    int color = dm->getShootBrickColor();
    if (UserDataManager::getInstance()->isGuideShootBrick()) {
        // The guided first shot goes into column 1 and must match there.
        const int guided = lowestColorOfColumn(kGuidedColumn);
        if (guided != BrickData::COLOR_NONE) color = guided;
    }
    shootBrickData_ = std::make_unique<BrickData>();
    shootBrickData_->setColorIndex(color);
    shootBrick_ = Brick::createWithData(shootBrickData_.get(), true);
    if (shootBrick_ == nullptr) return;
    addChild(shootBrick_, kShotZ);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    shootBrick_->setAnchorPoint(engine::Vec2(0.5f, 0));
    shootBrick_->setPosition(visible.width / 2, Constant::ENERGY_BAY_HEIGHT);
    shootBrick_->setRowIndex(1);
    shootBrick_->setColIndex(0);
    const engine::Size content = shootBrick_->getContentSize();
    if (content.width > 0 && content.height > 0) {
        shootBrick_->setScale(visible.width * 1.5f / content.width,
                              2 * (Constant::DEAL_LINE_PY - Constant::ENERGY_BAY_HEIGHT) / content.height);
    }
}

int GameLayer::getColInFixType(engine::Touch* touch) const {
    if (touch == nullptr) return 0;
    return DataManager::getGameScenInstance()->calCol(touch->getLocation().x);
}

bool GameLayer::doTouchEvent(engine::Touch* touch) {
    if (touch == nullptr) return false;
    return shootAt(touch->getLocation());
}

bool GameLayer::shootAt(const engine::Vec2& location) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    DataManager* dm = DataManager::getGameScenInstance();
    if (location.x < 0 || location.x > visible.width || location.y < 0 || location.y > visible.height) return false;
    if (gameOver_ || dm->isCancelling() || shootBrick_ == nullptr) return false;

    const int col = dm->calCol(location.x);
    const int color = shootBrick_->getColorIndex();
    // The landing cell is chosen now, at the moment of firing.
    const engine::Vec2 landing = dm->findEmptyPlace(col);
    const int row = static_cast<int>(landing.x);
    // A column without an empty cell (or the column past the right edge) takes no shot.
    if (row < 0) return false;
    const int shot = dm->getShootIndex();

    Brick* copy = Brick::createWithBrick(shootBrick_);
    if (copy != nullptr) {
        copy->showGridBody();
        copy->setPosition(calPosition(-1, col, true));
        addChild(copy, kShotZ);
        copy->setMotionStreak(this);
        copy->setShootIndex(shot);
        const engine::Vec2 target = calPosition(row, col, false);
        float duration = (target.y - copy->getPositionY()) / kShotSpeed;
        if (duration < 0) duration = 0;
        // Arrival first removes the copy (it lives to the end of the frame), then places the
        // brick; the trail fades on the layer and goes once it has faded.
        copy->runAction(engine::Sequence::create(
            engine::MoveTo::create(duration, target),
            engine::CallFunc::create([this, copy, row, col, color, shot]() {
                if (engine::MotionStreak* streak = copy->getMotionStreak()) {
                    streak->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                                               engine::RemoveSelf::create()));
                }
                copy->removeFromParent();
                shootArriveCallback(row, col, color, shot);
            })));
    } else {
        shootArriveCallback(row, col, color, shot);
    }

    shootBrick_->updateSelfByColor();
    SimpleAudio::getInstance()->playAudioEffect(SimpleAudio::AUDIO_SHOOT);
    UmengUtil::ClickEvent();
    return true;
}

void GameLayer::shootArriveCallback(int row, int col, int color, int shot) {
    // A shot that arrives after the loss is dropped.
    if (gameOver_) return;
    DataManager* dm = DataManager::getGameScenInstance();
    dm->insertBrickData(row, col, color, dm->getBrickActualData(), shot);
}
