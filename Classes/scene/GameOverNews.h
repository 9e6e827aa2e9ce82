#pragma once
// What the game-over screen tells whoever records games: a continue awarded for the advert
// (the advert is the host's, so no touch of the game holds it), the game over for good
// (the continue offer declined or run out, the result panel reached), and every read of the
// host's answer to whether an advert can be shown (the screens lay their buttons out by it, and
// the host answers when it likes). One listener at a time, process-wide; null: nobody hears.
//
// While a recorded game is played back, the advert's award comes from the recording, never
// from the advert button: a touch on that button then continues nothing, and the player of the
// recording hands the award to GameOverLayer::takeAdvertContinue() at its frame, and answers
// each read of the advert's availability with what the phone read.
// Main thread only.

class GameOverNewsListener {
public:
    virtual ~GameOverNewsListener() = default;
    // A continue was taken for the advert, in the frame now running.
    virtual void advertContinueAwarded() = 0;
    // The result panel came: no continue can follow any more.
    virtual void gameOverForGood() = 0;
    // The screen read whether an advert can be shown, in the frame now running.
    virtual void advertsCanShowRead(bool canShow) = 0;
};

// Answers the screen's reads of the advert's availability instead of the host (a recorded
// game played back); false leaves the host's answer.
class AdvertsCanShowAnswer {
public:
    virtual ~AdvertsCanShowAnswer() = default;
    virtual bool answerAdvertsCanShow(bool& canShow) = 0;
};

namespace GameOverNews {

void setListener(GameOverNewsListener* listener);
// The listener, if it is `listener` itself, goes (a listener that dies leaves no dangling one).
void removeListener(GameOverNewsListener* listener);
void tellAdvertContinueAwarded();
void tellGameOverForGood();

// Whether the host can show an advert now (ConfigureReader::adsCanShow, the answer's when
// one is set); the listener is told. The end-of-game screens read it only through here.
bool readAdvertsCanShow();
// Null: the host answers. The answer stays the caller's; remove it before destroying it.
void setAdvertsCanShowAnswer(AdvertsCanShowAnswer* answer);

// On while a recorded game is played back (the advert button then awards nothing).
void setAwardsFromRecording(bool fromRecording);
bool awardsFromRecording();

} // namespace GameOverNews
