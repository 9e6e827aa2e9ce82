#pragma once
// When the pilot takes a screen's screenshot. A shot shows the screen once it has settled (see
// screenSettled), so the game-over panel shows its counted best score and the rank board its
// grown panels; but some screens never quite settle (a game in play, the launch screen's wait
// to move on), so each wait has a cap after which the shot is taken as the screen is.

namespace desktop {

// A scene's first shot: shown a moment, then settled or waited its cap.
bool sceneShotDue(float sceneSeconds, bool settled);

// The lost game's shot, which also waits for the result panel to store the best score:
// `stored` and settled after the end sequence's least time, or at the cap whatever it shows.
bool gameOverShotDue(float lostSeconds, bool stored, bool settled);

// The rank board's shot, once its list was answered (or failed): settled, or at the cap counted
// from the board's arrival.
bool boardShotDue(float boardSeconds, bool settled);

} // namespace desktop
