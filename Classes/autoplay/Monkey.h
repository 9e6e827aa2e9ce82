#pragma once
// The monkey: an impatient player with a flaky phone, driven by a seed. Before every frame it
// may put fingers down (one to three at once, each with its own touch id, a second landing
// while the first is down), move them and lift them, on any point of the screen or on a
// visible button (mostly one of the panel on top; on a screen just entered it looks first, a
// while of taps and swipes off the buttons), press the pause or the back key, send the app to the background and bring
// it back (also in the very frame after a button press), cut and restore the network, make
// the game server slow or silent, and choose how the next advert ends (early, late, twice or
// never). Everything it does goes into an event list; made from a list instead of a seed, it
// plays that list back event by event, so a failing run replays.
//
// The board regular (MonkeyPlayer::BOARD_REGULAR) is the same monkey with a habit: once it has
// looked at the welcome screen, most of its fingers go for the start button until it has a best
// score, then for the rank button (and on the result panel for its way home), so after a first
// game it opens the world rank board, leaves
// it at any moment of its loading (or long after) and opens it again, many times a run, and
// plays a game only now and then.
//
// What is not a touch goes to the world the run plays in (the desktop game: the app's
// background hooks, the host's switches, the server stand-in). Main thread; it acts before
// each frame.

#include "autoplay/MonkeyEvents.h"

#include "engine/base/Geometry.h"

#include <cstdint>
#include <vector>

namespace engine {
class Node;
class Scene;
namespace ui {
class Button;
} // namespace ui
} // namespace engine

// The parts of the world the monkey reaches that are not the touch screen.
class MonkeyWorld {
public:
    virtual ~MonkeyWorld() = default;
    virtual void pressPauseKey() = 0;
    virtual void pressBackKey() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void setNetworkUp(bool up) = 0;
    virtual void setServerMood(MonkeyEvent::ServerMood mood) = 0;
    virtual void setAdvertEnding(MonkeyEvent::AdvertEnding ending) = 0;
};

// The monkey's own random numbers: splitmix64, mapped to ranges by our own code, so a seed
// gives the same run with any standard library.
class MonkeyRandom {
public:
    explicit MonkeyRandom(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // 0 .. n-1 (n > 0).
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // True about `perMillion` times in a million.
    bool chance(int perMillion) { return below(1'000'000) < perMillion; }
    float between(float low, float high);

private:
    uint64_t state_;
};

class Monkey {
public:
    // A fresh run from the seed, by the player it started as (kept in its event list).
    Monkey(uint64_t seed, MonkeyPlayer player, MonkeyWorld& world);
    // A recorded run played back.
    Monkey(MonkeyEventList recorded, MonkeyWorld& world);

    // Acts before the frame: the recorded events due now, or new ones from the seed.
    void beforeFrame();
    // The frame has run.
    void afterFrame() { ++frame_; }

    bool inBackground() const { return background_; }
    long frame() const { return frame_; }
    // Everything done so far, with the frames run.
    MonkeyEventList eventList() const;

private:
    void invent();
    void apply(const MonkeyEvent& event);
    void emit(MonkeyEvent event);
    // The centre of a visible button that takes touches, if the dice pick one; while the
    // monkey looks at a new screen, only a panel over it has its buttons picked.
    bool pickButton(engine::Vec2& at, bool looking);
    // The board regular's habit: the centre of its favourite button among those (those of a
    // panel over the screen, or of the screen), if the dice pick it.
    bool pickFavourite(const std::vector<engine::ui::Button*>& buttons, bool onPanel, engine::Vec2& at);
    engine::Vec2 anyPoint();

    struct Finger {
        int id = 0;
        engine::Vec2 at;
        bool onButton = false;
    };

    MonkeyWorld& world_;
    MonkeyRandom random_;
    MonkeyEventList list_;
    bool replaying_ = false;
    bool boardRegular_ = false;
    size_t nextEvent_ = 0;
    long frame_ = 0;
    bool background_ = false;
    bool networkUp_ = true;
    std::vector<Finger> fingers_;
    bool backgroundNextFrame_ = false;
    int nextTouchId_ = 1;
    // The scene the monkey last saw (compared only, never touched) and the frame until which
    // it only looks at it.
    const engine::Scene* screen_ = nullptr;
    long lookUntil_ = 0;
};
