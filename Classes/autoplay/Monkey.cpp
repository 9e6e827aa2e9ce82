#include "autoplay/Monkey.h"

#include "autoplay/NodeSearch.h"
#include "manager/UserDataManager.h"
#include "scene/WelcomeLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace {

// Chances per frame, in millionths (at 60 frames a second, 1000 is about once a 17 s).
constexpr int kNewFinger = 90'000;
constexpr int kMoveFinger = 150'000;
constexpr int kLiftFinger = 180'000;
constexpr int kOnButton = 500'000;
constexpr int kOnPanelButton = 850'000;
constexpr int kPauseKey = 2'500;
constexpr int kBackKey = 2'000;
constexpr int kBackground = 2'000;
constexpr int kBackgroundAfterPress = 250'000;
constexpr int kForeground = 25'000;
constexpr int kNetwork = 1'000;
constexpr int kServer = 1'000;
// The board regular's server changes its mood about every 3 s: many of its boards meet a
// change while they wait.
constexpr int kRegularServer = 5'000;
constexpr int kAdvert = 3'000;
constexpr int kMostFingers = 3;
// A finger meant for a button mostly takes one on the panel on top (the login choice over the
// welcome screen, the result panel over the grid), as a player's eye goes there first; the
// rest go to the buttons under it (which the panel may swallow).
constexpr int kOnTopPanel = 750'000;
// On a screen just entered the monkey may first look (taps and swipes off the buttons, the rank
// list scrolled) for up to this many frames: long enough for the rank board to be answered and
// its rows to fade in, short against a run.
constexpr int kMostLookFrames = 30 * 60;
// Half the screens entered: on the others the buttons are pressed at once.
constexpr int kLookFirst = 500'000;
// The board regular keeps its network and its server answers (at once or late, LateServer.h):
// its boards get their answers, late ones among them.
// The board regular's new fingers that go for its favourite button when the welcome screen
// shows it: most of them, so the welcome screen mostly leads where it wants. Its favourite is
// the start button until it has a best score (a fresh game server's board has no rows before
// the player's first score), then the rank button. The board itself is left as any screen is
// (its home button is one of two it offers).
constexpr int kOnFavourite = 800'000;
constexpr const char* kFirstFavourite = "startBtn";
constexpr const char* kFavourite = "rankBtn";
// On a panel over the screen (the result panel) its favourite is the way home: it does not play
// again.
constexpr const char* kFavouriteOnPanel = "home";

engine::Vec2 screenSize() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return engine::Vec2(visible.width, visible.height);
}

// Every pressable button below the node, in drawing order (children by z order, then arrival).
void collectButtons(const engine::Node* node, std::vector<engine::ui::Button*>& out) {
    std::vector<engine::Node*> drawn(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(drawn.begin(), drawn.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    for (engine::Node* child : drawn) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(child); button != nullptr && isPressable(button))
            out.push_back(button);
        collectButtons(child, out);
    }
}

// The panel a button sits on: its nearest ancestor below the scene that listens to touches
// itself (the login choice, the guest name, the result panel); none for a screen's own button.
const engine::Node* panelOf(const engine::ui::Button* button, const engine::Node* scene) {
    const engine::EventDispatcher* touches = engine::Director::getInstance()->getEventDispatcher();
    for (const engine::Node* at = button->getParent(); at != nullptr && at != scene; at = at->getParent()) {
        if (touches->hasListenersForTarget(at)) return at;
    }
    return nullptr;
}

engine::Vec2 centreOf(const engine::ui::Button* button) {
    const engine::Size size = button->getContentSize();
    return button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

} // namespace

uint64_t MonkeyRandom::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float MonkeyRandom::between(float low, float high) {
    const double unit = static_cast<double>(next() >> 11) / static_cast<double>(1ull << 53);
    return low + static_cast<float>(unit) * (high - low);
}

Monkey::Monkey(uint64_t seed, MonkeyPlayer player, MonkeyWorld& world)
    : world_(world), random_(seed), boardRegular_(player == MonkeyPlayer::BOARD_REGULAR) {
    list_.seed = seed;
    list_.player = player;
}

Monkey::Monkey(MonkeyEventList recorded, MonkeyWorld& world)
    : world_(world), random_(recorded.seed), list_(std::move(recorded)), replaying_(true) {}

MonkeyEventList Monkey::eventList() const {
    MonkeyEventList list = list_;
    list.frames = frame_;
    return list;
}

void Monkey::beforeFrame() {
    if (!replaying_) {
        invent();
        return;
    }
    while (nextEvent_ < list_.events.size() && list_.events[nextEvent_].frame <= frame_) apply(list_.events[nextEvent_++]);
}

void Monkey::emit(MonkeyEvent event) {
    event.frame = frame_;
    list_.events.push_back(event);
    apply(event);
}

void Monkey::apply(const MonkeyEvent& event) {
    engine::EventDispatcher* touches = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 at(event.x, event.y);
    switch (event.kind) {
    case MonkeyEvent::TOUCH_BEGAN: touches->dispatchTouchBegan(event.touchId, at); break;
    case MonkeyEvent::TOUCH_MOVED: touches->dispatchTouchMoved(event.touchId, at); break;
    case MonkeyEvent::TOUCH_ENDED: touches->dispatchTouchEnded(event.touchId, at); break;
    case MonkeyEvent::KEY_PAUSE: world_.pressPauseKey(); break;
    case MonkeyEvent::KEY_BACK: world_.pressBackKey(); break;
    case MonkeyEvent::BACKGROUND:
        background_ = true;
        world_.enterBackground();
        break;
    case MonkeyEvent::FOREGROUND:
        background_ = false;
        world_.enterForeground();
        break;
    case MonkeyEvent::NETWORK: world_.setNetworkUp(event.value != 0); break;
    case MonkeyEvent::SERVER: world_.setServerMood(static_cast<MonkeyEvent::ServerMood>(event.value)); break;
    case MonkeyEvent::ADVERT: world_.setAdvertEnding(static_cast<MonkeyEvent::AdvertEnding>(event.value)); break;
    }
}

engine::Vec2 Monkey::anyPoint() {
    const engine::Vec2 size = screenSize();
    return engine::Vec2(random_.between(0, size.x), random_.between(0, size.y));
}

bool Monkey::pickButton(engine::Vec2& at, bool looking) {
    engine::Node* running = engine::Director::getInstance()->getRunningScene();
    if (running == nullptr) return false;
    std::vector<engine::ui::Button*> all;
    collectButtons(running, all);
    // The panel on top: that of the last button drawn on a panel. Its buttons, and the rest.
    const engine::Node* top = nullptr;
    for (const engine::ui::Button* button : all) {
        if (const engine::Node* panel = panelOf(button, running)) top = panel;
    }
    std::vector<engine::ui::Button*> onTop;
    std::vector<engine::ui::Button*> below;
    for (engine::ui::Button* button : all) (top != nullptr && panelOf(button, running) == top ? onTop : below).push_back(button);
    const bool panelOnTop = !onTop.empty() && !below.empty();
    // A panel over the screen takes most fingers, on its buttons, even while the monkey looks
    // at the screen: a player reads it and picks one, the login choice and the guest name
    // among them. Otherwise half of them, once the looking is over.
    if (looking && !panelOnTop) return false;
    if (pickFavourite(panelOnTop ? onTop : all, panelOnTop, at)) return true;
    if (!random_.chance(panelOnTop ? kOnPanelButton : kOnButton)) return false;
    const std::vector<engine::ui::Button*>& buttons = !panelOnTop ? all : random_.chance(kOnTopPanel) ? onTop
                                                                                                      : below;
    if (buttons.empty()) return false;
    at = centreOf(buttons[static_cast<size_t>(random_.below(static_cast<int>(buttons.size())))]);
    return true;
}

bool Monkey::pickFavourite(const std::vector<engine::ui::Button*>& buttons, bool onPanel, engine::Vec2& at) {
    if (!boardRegular_ || !random_.chance(kOnFavourite)) return false;
    const bool hasBest = UserDataManager::getInstance()->getUserMaxIntegral() > 0;
    const char* favourite = !hasBest ? kFirstFavourite : onPanel ? kFavouriteOnPanel
                                                                 : kFavourite;
    for (const engine::ui::Button* button : buttons) {
        if (button->getName() != favourite) continue;
        at = centreOf(button);
        return true;
    }
    return false;
}

void Monkey::invent() {
    MonkeyEvent event;
    if (background_) {
        // A phone in the background only hears the network and comes back.
        if (!boardRegular_ && random_.chance(kNetwork)) {
            networkUp_ = !networkUp_;
            emit({0, MonkeyEvent::NETWORK, 0, 0, 0, networkUp_ ? 1 : 0});
        }
        if (random_.chance(kForeground)) emit({0, MonkeyEvent::FOREGROUND});
        return;
    }
    if (backgroundNextFrame_) {
        backgroundNextFrame_ = false;
        emit({0, MonkeyEvent::BACKGROUND});
        return;
    }
    // The fingers that are down move or lift.
    for (size_t i = 0; i < fingers_.size();) {
        Finger& finger = fingers_[i];
        if (random_.chance(kMoveFinger)) {
            // Mostly upward, the swipe that fires a skill.
            finger.at = finger.at + engine::Vec2(random_.between(-80, 80), random_.between(-40, 160));
            emit({0, MonkeyEvent::TOUCH_MOVED, finger.id, finger.at.x, finger.at.y});
        }
        if (random_.chance(kLiftFinger)) {
            emit({0, MonkeyEvent::TOUCH_ENDED, finger.id, finger.at.x, finger.at.y});
            if (finger.onButton && random_.chance(kBackgroundAfterPress)) backgroundNextFrame_ = true;
            fingers_.erase(fingers_.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running != screen_) {
        screen_ = running;
        // The board regular knows the welcome screen: it goes for its favourite at once, and its
        // taps while looking would start the game it does not want.
        const bool knownScreen = boardRegular_ && findBelow<WelcomeLayer>(running) != nullptr;
        lookUntil_ = !knownScreen && random_.chance(kLookFirst) ? frame_ + random_.below(kMostLookFrames) : frame_;
    }
    if (static_cast<int>(fingers_.size()) < kMostFingers && random_.chance(kNewFinger)) {
        Finger finger;
        finger.id = nextTouchId_;
        nextTouchId_ = nextTouchId_ % 9 + 1;
        finger.onButton = pickButton(finger.at, frame_ < lookUntil_);
        if (!finger.onButton) finger.at = anyPoint();
        bool idInUse = false;
        for (const Finger& down : fingers_) idInUse = idInUse || down.id == finger.id;
        if (!idInUse) {
            fingers_.push_back(finger);
            emit({0, MonkeyEvent::TOUCH_BEGAN, finger.id, finger.at.x, finger.at.y});
        }
    }
    if (random_.chance(kPauseKey)) emit({0, MonkeyEvent::KEY_PAUSE});
    if (random_.chance(kBackKey)) emit({0, MonkeyEvent::KEY_BACK});
    if (!boardRegular_ && random_.chance(kNetwork)) {
        networkUp_ = !networkUp_;
        emit({0, MonkeyEvent::NETWORK, 0, 0, 0, networkUp_ ? 1 : 0});
    }
    // The board regular's server is normal or slow: a cut network or a silent server holds
    // the client's requests until its time-out, far longer than a run.
    if (random_.chance(boardRegular_ ? kRegularServer : kServer))
        emit({0, MonkeyEvent::SERVER, 0, 0, 0, boardRegular_ ? random_.below(2) : random_.below(3)});
    if (random_.chance(kAdvert)) emit({0, MonkeyEvent::ADVERT, 0, 0, 0, random_.below(5)});
    if (random_.chance(kBackground)) {
        // The fingers are lifted by the phone when the app goes.
        for (const Finger& finger : fingers_) emit({0, MonkeyEvent::TOUCH_ENDED, finger.id, finger.at.x, finger.at.y});
        fingers_.clear();
        emit({0, MonkeyEvent::BACKGROUND});
    }
}
