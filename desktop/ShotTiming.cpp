#include "ShotTiming.h"

#include "RankVisit.h"

namespace desktop {

namespace {

// Seconds a scene is shown before the pilot takes its screenshot.
constexpr float kShotDelay = 0.4f;
// Seconds a scene's screenshot waits at most for the screen to settle.
constexpr float kSettleAtMost = 1.2f;
// Seconds the lost game's end sequence runs at least before the pilot leaves it, and at most
// while it waits for the result panel to store the best score.
constexpr float kLostSeconds = 3.0f;
constexpr float kLostSecondsAtMost = 30.0f;
// The board's wait once its list was answered: its panels grow and its rows fade in.
constexpr float kBoardSettleAtMost = 3.0f + RankVisit::ROWS_SECONDS;

} // namespace

bool sceneShotDue(float sceneSeconds, bool settled) {
    return sceneSeconds >= kShotDelay && (settled || sceneSeconds >= kSettleAtMost);
}

bool gameOverShotDue(float lostSeconds, bool stored, bool settled) {
    return (lostSeconds >= kLostSeconds && stored && settled) || lostSeconds >= kLostSecondsAtMost;
}

bool boardShotDue(float boardSeconds, bool settled) { return settled || boardSeconds >= kBoardSettleAtMost; }

} // namespace desktop
