#pragma once
// The desktop game played by the monkey (Classes/autoplay/Monkey.h), headless: the whole
// application from its launch, with the invariants of Classes/autoplay/MonkeyChecks.h checked
// after every frame. The monkey's world is the desktop: the application's background hooks,
// the keyboard's pause key (P) and the phone's back key (Escape), the desktop host's network
// and advert switches, and the game server, which stand-ins on loopback replace while the
// monkey wants it silent (a port that never accepts) or slow (LateServer.h: it answers late).
//
// A broken check ends the run: it prints the check, its message and the seed, and saves the
// monkey's events so that `stackfall --headless --monkey-events FILE` plays the same run.

#include "autoplay/MonkeyEvents.h"
#include "host/DesktopJavaHost.h"

#include <cstdint>
#include <string>

class AppDelegate;

namespace desktop {

struct MonkeyPlan {
    uint64_t seed = 1;
    double seconds = 60.0;
    // Who a fresh run starts as; a saved run's own player counts instead.
    MonkeyPlayer player = MonkeyPlayer::NEW;
    // A saved run to play back instead of a fresh one (empty: a fresh one).
    std::string eventsFile;
    // Where a failing run saves its events; empty: monkey-SEED.events in the current folder.
    std::string failureFile;
    // The game server the run starts with (empty: none).
    std::string serverUrl;
};

// Plays the run; 0 when every check held, 1 when one broke or the game could not run (its
// launch failed, or it found a problem to start with: getStartProblem() says which).
int runMonkey(const MonkeyPlan& plan, AppDelegate& app, DesktopJavaHost& host);

} // namespace desktop
