#include "scene/GameOverNews.h"

namespace {

GameOverNewsListener*& listenerNow() {
    static GameOverNewsListener* listener = nullptr;
    return listener;
}

bool& awardsReplayed() {
    static bool replayed = false;
    return replayed;
}

} // namespace

namespace GameOverNews {

void setListener(GameOverNewsListener* listener) { listenerNow() = listener; }

void removeListener(GameOverNewsListener* listener) {
    if (listenerNow() == listener) listenerNow() = nullptr;
}

void tellAdvertContinueAwarded() {
    if (GameOverNewsListener* listener = listenerNow()) listener->advertContinueAwarded();
}

void tellGameOverForGood() {
    if (GameOverNewsListener* listener = listenerNow()) listener->gameOverForGood();
}

void setAwardsFromRecording(bool fromRecording) { awardsReplayed() = fromRecording; }

bool awardsFromRecording() { return awardsReplayed(); }

} // namespace GameOverNews
