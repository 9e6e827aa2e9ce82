#include "autoplay/Monkey.h"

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
constexpr int kPauseKey = 2'500;
constexpr int kBackKey = 2'000;
constexpr int kBackground = 2'000;
constexpr int kBackgroundAfterPress = 250'000;
constexpr int kForeground = 25'000;
constexpr int kNetwork = 1'000;
constexpr int kServer = 1'000;
constexpr int kAdvert = 3'000;
constexpr int kMostFingers = 3;

engine::Vec2 screenSize() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return engine::Vec2(visible.width, visible.height);
}

// The node and every parent are visible and it takes touches.
bool isPressable(const engine::ui::Button* button) {
    if (!button->isTouchEnabled() || !button->isEnabled()) return false;
    for (const engine::Node* at = button; at != nullptr; at = at->getParent()) {
        if (!at->isVisible()) return false;
    }
    return true;
}

void collectButtons(engine::Node* node, std::vector<engine::ui::Button*>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(child); button != nullptr && isPressable(button))
            out.push_back(button);
        collectButtons(child, out);
    }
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

Monkey::Monkey(uint64_t seed, MonkeyWorld& world) : world_(world), random_(seed) { list_.seed = seed; }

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

bool Monkey::pickButton(engine::Vec2& at) {
    engine::Node* running = engine::Director::getInstance()->getRunningScene();
    if (running == nullptr) return false;
    std::vector<engine::ui::Button*> buttons;
    collectButtons(running, buttons);
    if (buttons.empty()) return false;
    const engine::ui::Button* button = buttons[static_cast<size_t>(random_.below(static_cast<int>(buttons.size())))];
    const engine::Size size = button->getContentSize();
    at = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    return true;
}

void Monkey::invent() {
    MonkeyEvent event;
    if (background_) {
        // A phone in the background only hears the network and comes back.
        if (random_.chance(kNetwork)) {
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
    if (static_cast<int>(fingers_.size()) < kMostFingers && random_.chance(kNewFinger)) {
        Finger finger;
        finger.id = nextTouchId_;
        nextTouchId_ = nextTouchId_ % 9 + 1;
        finger.onButton = random_.chance(kOnButton) && pickButton(finger.at);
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
    if (random_.chance(kNetwork)) {
        networkUp_ = !networkUp_;
        emit({0, MonkeyEvent::NETWORK, 0, 0, 0, networkUp_ ? 1 : 0});
    }
    if (random_.chance(kServer)) emit({0, MonkeyEvent::SERVER, 0, 0, 0, random_.below(3)});
    if (random_.chance(kAdvert)) emit({0, MonkeyEvent::ADVERT, 0, 0, 0, random_.below(5)});
    if (random_.chance(kBackground)) {
        // The fingers are lifted by the phone when the app goes.
        for (const Finger& finger : fingers_) emit({0, MonkeyEvent::TOUCH_ENDED, finger.id, finger.at.x, finger.at.y});
        fingers_.clear();
        emit({0, MonkeyEvent::BACKGROUND});
    }
}
