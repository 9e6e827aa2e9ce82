#pragma once
// What the game-over screen tells whoever records games: a continue awarded for the advert
// (the advert is the host's, so no touch of the game holds it), and the game over for good
// (the continue offer declined or run out, the result panel reached). One listener at a time,
// process-wide; null: nobody hears.
//
// While a recorded game is played back, the advert's award comes from the recording, never
// from the advert button: a touch on that button then continues nothing, and the player of the
// recording hands the award to GameOverLayer::takeAdvertContinue() at its frame.
// Main thread only.

class GameOverNewsListener {
public:
    virtual ~GameOverNewsListener() = default;
    // A continue was taken for the advert, in the frame now running.
    virtual void advertContinueAwarded() = 0;
    // The result panel came: no continue can follow any more.
    virtual void gameOverForGood() = 0;
};

namespace GameOverNews {

void setListener(GameOverNewsListener* listener);
// The listener, if it is `listener` itself, goes (a listener that dies leaves no dangling one).
void removeListener(GameOverNewsListener* listener);
void tellAdvertContinueAwarded();
void tellGameOverForGood();

// On while a recorded game is played back (the advert button then awards nothing).
void setAwardsFromRecording(bool fromRecording);
bool awardsFromRecording();

} // namespace GameOverNews
