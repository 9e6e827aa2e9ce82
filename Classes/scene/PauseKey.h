#pragma once
// A key that pauses the game: the phone's back key, the desktop's Escape and P. It presses the
// playing scene's pause button, so it does what a finger on the button does and nothing where
// the button takes no touches (a lost game, a game already paused, any other scene).
// Main thread only.

// True when a game being played took the key.
bool pressPauseOfPlayedGame();
