/*
 * Holds three process-wide slots (listener, adverts answer, replay flag) and passes news on to the
 * listener within the caller's own call. Nothing is queued, so news told while no listener is set
 * is lost.
 */
#include "scene/GameOverNews.h"

#include "tavosns/ConfigureReader.h"

namespace {

// Returned by reference, so setListener() can assign through the call.
GameOverNewsListener*& listenerNow() {
    static GameOverNewsListener* listener = nullptr;
    return listener;
}

AdvertsCanShowAnswer*& advertsAnswer() {
    static AdvertsCanShowAnswer* answer = nullptr;
    return answer;
}

bool& awardsReplayed() {
    static bool replayed = false;
    return replayed;
}

} // namespace

namespace GameOverNews {

void setListener(GameOverNewsListener* listener) { listenerNow() = listener; }

void removeListener(GameOverNewsListener* listener) {
    // If B has replaced A, a late removal of A leaves B in place.
    if (listenerNow() == listener) listenerNow() = nullptr;
}

void tellAdvertContinueAwarded() {
    if (GameOverNewsListener* listener = listenerNow()) listener->advertContinueAwarded();
}

void tellGameOverForGood() {
    if (GameOverNewsListener* listener = listenerNow()) listener->gameOverForGood();
}

bool readAdvertsCanShow() {
    bool canShow = ConfigureReader::getInstance()->adsCanShow;
    if (AdvertsCanShowAnswer* answer = advertsAnswer()) answer->answerAdvertsCanShow(canShow);
    // Comes after the answer, so the listener hears the value the screen gets: host true, changed
    // to false, heard as false.
    if (GameOverNewsListener* listener = listenerNow()) listener->advertsCanShowRead(canShow);
    return canShow;
}

void setAdvertsCanShowAnswer(AdvertsCanShowAnswer* answer) { advertsAnswer() = answer; }

void setAwardsFromRecording(bool fromRecording) { awardsReplayed() = fromRecording; }

bool awardsFromRecording() { return awardsReplayed(); }

} // namespace GameOverNews
