#pragma once
// The player record a monkey run starts from, written into the player folder before the game
// launches. A new player is an empty folder: the launch writes the first-entry values and both
// guides are pending. A returning player has played before: the shooting guide was seen, the
// skill guide is still to come (so the monkey's games meet the moment the energy bar first
// passes the skill's cost, in play and after a loss), and the player holds coins, a best score
// and a second skill chosen for play, but no name (the rank button asks how to log in).

#include "autoplay/MonkeyEvents.h"

// Writes the record of the player; nothing for a new player. Before the launch.
void storeMonkeyPlayer(MonkeyPlayer player);
