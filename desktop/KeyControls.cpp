/*
 * Turns a key press into a command, and a command into touches or a pause event. The mapping needs
 * no game and keeps no state, while carrying out a command first requires a running playing scene.
 * A tap leaves its column behind for the next swipe to start from.
 */
#include "KeyControls.h"

#include "TouchInjector.h"

#include "data/Constant.h"
#include "manager/DataManager.h"
#include "manager/SceneManager.h"
#include "scene/GameScene.h"
#include "scene/HostEvents.h"

#include "engine/core/Director.h"

#include <SDL2/SDL_keycode.h>

namespace desktop {

namespace {

// The middle of a column, at a height where only the playing field is.
engine::Vec2 columnPoint(int column, float y) {
    // Only the corner's x is used, so row 0 serves for any height; half a brick width moves it to
    // the column's middle.
    const engine::Vec2 corner = DataManager::getGameScenInstance()->calPosition(0, column, true, true);
    return engine::Vec2(corner.x + Constant::BRICKWIDTH / 2.0f, y);
}

} // namespace

KeyControls::Command KeyControls::commandForKey(int keyCode) {
    Command command;
    switch (keyCode) {
    case SDLK_1:
    case SDLK_2:
    case SDLK_3:
    case SDLK_4:
        command.action = Action::TapColumn;
        // SDL numbers these keys consecutively, so the 3 key gives column 2.
        command.column = keyCode - SDLK_1;
        break;
    case SDLK_KP_1:
    case SDLK_KP_2:
    case SDLK_KP_3:
    case SDLK_KP_4:
        command.action = Action::TapColumn;
        command.column = keyCode - SDLK_KP_1;
        break;
    case SDLK_UP: command.action = Action::SwipeUp; break;
    case SDLK_p:
    case SDLK_ESCAPE: command.action = Action::Pause; break;
    default: break;
    }
    return command;
}

bool KeyControls::perform(const Command& command) {
    GameScene* game = GameScene::getCurrent();
    if (command.action == Action::None || game == nullptr ||
        SceneManager::getInstance()->getSceneType() != SceneManager::SCENE_GAME)
        return false;
    const float middle = engine::Director::getInstance()->getVisibleSize().height / 2.0f;
    switch (command.action) {
    case Action::TapColumn:
        // Refused before the column is remembered, so a later swipe never starts from a column
        // outside the grid.
        if (command.column < 0 || command.column >= Constant::INIT_COL) return false;
        lastColumn_ = command.column;
        tapAt(columnPoint(command.column, middle));
        return true;
    case Action::SwipeUp:
        // The swipe covers 120 units centred on the middle; before any tap it runs over column 0.
        swipe(columnPoint(lastColumn_, middle - 60.0f), columnPoint(lastColumn_, middle + 60.0f));
        return true;
    case Action::Pause:
        // Pressing the button itself, so a lost game (whose button takes no touches) stays as it is.
        return deliverHostEvent(HostEvent::PAUSE_KEY);
    case Action::None: break;
    }
    return false;
}

} // namespace desktop
