#include "scene/HostEvents.h"

#include "manager/SceneManager.h"
#include "newbieguide/NewbieGuideManager.h"
#include "scene/GameLayer.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"
#include "scene/PauseKey.h"

#include <algorithm>
#include <vector>

namespace {

struct HostEventHooks {
    std::vector<HostEventListener*> listeners;
    // At the process's exit the hooks may go before a recording that still listens (the
    // phone's application object dies among the exit handlers): a plain flag tells it.
    ~HostEventHooks() { gone = true; }
    static inline bool gone = false;
};

HostEventHooks& hooks() {
    static HostEventHooks installed;
    return installed;
}

bool pausePlayedGameForBackground() {
    if (SceneManager::getInstance()->getSceneType() != SceneManager::SCENE_GAME) return false;
    GameScene* game = GameScene::getCurrent();
    if (game == nullptr || game->getGameLayer() == nullptr || game->getScoreLayer() == nullptr ||
        game->getGameLayer()->isGameOver() || NewbieGuideManager::getInstance()->isGuiding())
        return false;
    game->getScoreLayer()->setPauseFlag(true);
    return true;
}

} // namespace

bool deliverHostEvent(HostEvent event) {
    if (!HostEventHooks::gone) {
        // A copy: a listener may stop listening while it is told (one that did is not told).
        std::vector<HostEventListener*>& now = hooks().listeners;
        const std::vector<HostEventListener*> listeners = now;
        for (HostEventListener* listener : listeners) {
            if (std::find(now.begin(), now.end(), listener) != now.end()) listener->hostEvent(event);
        }
    }
    switch (event) {
    case HostEvent::BACK_KEY:
    case HostEvent::PAUSE_KEY: return pressPauseOfPlayedGame();
    case HostEvent::BACKGROUND: return pausePlayedGameForBackground();
    case HostEvent::FOREGROUND: return false;
    }
    return false;
}

void addHostEventListener(HostEventListener* listener) {
    if (HostEventHooks::gone) return;
    std::vector<HostEventListener*>& listeners = hooks().listeners;
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
}

void removeHostEventListener(HostEventListener* listener) {
    if (HostEventHooks::gone) return;
    std::vector<HostEventListener*>& listeners = hooks().listeners;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}
