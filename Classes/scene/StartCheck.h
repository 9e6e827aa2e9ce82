#pragma once
// What the game checks before its first scene: that no other running game holds the player's
// folder, and that the files it cannot play without are there and whole (the stage and skill
// tables, whole and consistent; the two atlases with their pictures; the font, which must
// open; the layouts of the screens). A missing sound, particle or picture of its own is not
// among them: the game plays on without it and logs it.
//
// Each problem comes in words for the player that name the folder or the file; the start-up
// shows them on the error screen (ErrorScene) instead of the launch screen. Main thread, after
// the search paths are set and the tables loaded.

#include <string>

// The player's folder is held by another running game; empty when it is free.
std::string playerFolderProblem();
// The first game file that is missing or damaged; empty when every one is whole.
std::string gameFilesProblem();
// Either of them, the folder first; empty when the game can start.
std::string startProblem();
