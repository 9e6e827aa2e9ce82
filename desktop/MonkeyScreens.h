#pragma once
// Where a monkey run went: how often it entered each screen (the welcome screen, the shop, the
// playing scene, the rank board) and opened each login panel (the choice of the way to log in,
// the guest name, the Facebook login) and each one-time guide, so a run's closing line says
// which screens the checks met. Read after every frame; main thread.

#include <string>

namespace desktop {

class MonkeyScreens {
public:
    void afterFrame();
    // "welcome 3, shop 1, playing 2, rank 1; login choice 1, guest name 1, facebook login 0;
    // shooting guide 1, skill guide 0".
    std::string summary() const;
    int rankVisits() const { return entered_[kRank]; }

private:
    enum Place { kWelcome,
                 kShop,
                 kPlaying,
                 kRank,
                 kLoginChoice,
                 kGuestName,
                 kFacebookLogin,
                 kShootGuide,
                 kSkillGuide,
                 kPlaces };
    bool shown_[kPlaces] = {};
    int entered_[kPlaces] = {};
};

} // namespace desktop
