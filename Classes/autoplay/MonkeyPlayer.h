#pragma once
// The player record a monkey run starts from, written into the player folder before the game
// launches. A new player is an empty folder: the launch writes the first-entry values and both
// guides are pending. A returning player has played before: the shooting guide was seen, the
// skill guide is still to come (so the monkey's games meet the moment the energy bar first
// passes the skill's cost, in play and after a loss), and the player holds coins, a best score
// and a second skill chosen for play, but no name (the rank button asks how to log in).
//
// The guide-at-loss player is that returning player whose losses come with the energy of a
// last chain: the bar counts up a point a frame behind the energy owned, so a chain's energy
// gained in the last frames before the loss is counted on over the end of the game. The
// monkey's random shots seldom lose in those frames, and the returning player's skill guide
// opens in play within the first games; this player meets every loss with the guide pending
// (LossEnergy).
//
// The board regular is the returning player too, and a guest who chose a name on an earlier
// day: the rank button logs it in with that name and opens the board at once. Its monkey goes
// back to the world rank board again and again (Monkey.h).

#include "autoplay/MonkeyEvents.h"

// Writes the record of the player; nothing for a new player. Before the launch.
void storeMonkeyPlayer(MonkeyPlayer player);
// The board regular's guest name, on the game-server client's record of the player; nothing
// for the other players. After the launch, before the first frame.
void nameMonkeyGuest(MonkeyPlayer player);

// The guide-at-loss player's last chain: in the first frame after a loss, while the skill
// guide is pending and the bar has not passed the chosen skill's cost, the bar is given the
// energy of one chain past it. Nothing for the other players. Main thread, before each frame.
class LossEnergy {
public:
    explicit LossEnergy(MonkeyPlayer player) : active_(player == MonkeyPlayer::GUIDE_AT_LOSS) {}
    void beforeFrame();

private:
    bool active_;
    // The game was lost when last seen: one chain's energy for each loss, not each frame.
    bool wasLost_ = false;
};
