#pragma once
// The desktop's stand-in for a video advert: a full-screen card of our own drawn over the
// running scene (above the touch barrier) with the game's name and a countdown until the game
// comes back. It only draws; the desktop host times the advert and removes the card.
//
// Ownership as any engine node: create() hands it out autoreleased; the scene owns it once
// added. Main thread only.

#include "engine/render/DefaultFont.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

class AdvertScreen : public engine::LayerColor {
public:
    // Found and removed on the running scene by this tag; drawn at this z, above the barrier.
    static constexpr int TAG = 1003;
    static constexpr int Z_ORDER = 101;
    static constexpr const char* FONT = engine::kDefaultFontFile;

    static AdvertScreen* create(int secondsLeft);
    bool initWithSeconds(int secondsLeft);

    // Shows "Back to the game in N".
    void setSecondsLeft(int seconds);
    const std::string& countdownText() const;

private:
    engine::Label* countdown_ = nullptr;
    std::string countdownText_;
};
