/*
 * Turns a key press into a finished touch on the score layer's pause button. It tests by hand that
 * the button takes touches, because the handler is called directly, not through the widget.
 */
#include "scene/PauseKey.h"

#include "manager/SceneManager.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"

#include "engine/ui/Button.h"

bool pressPauseOfPlayedGame() {
    GameScene* game = GameScene::getCurrent();
    if (game == nullptr || SceneManager::getInstance()->getSceneType() != SceneManager::SCENE_GAME) return false;
    GameScoreLayer* score = game->getScoreLayer();
    if (score == nullptr || score->getPauseButton() == nullptr || !score->getPauseButton()->isTouchEnabled())
        return false;
    score->pauseBtnTouchEvent(score->getPauseButton(), engine::ui::Widget::TouchEventType::ENDED);
    return true;
}
