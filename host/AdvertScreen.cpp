#include "host/AdvertScreen.h"

#include "engine/core/Director.h"
#include "engine/scene/CreateNode.h"

#include <cstdio>

namespace {
engine::Label* centredLabel(const std::string& text, float size, const engine::Vec2& position,
                            const engine::Color4B& colour) {
    engine::Label* label = engine::Label::createWithTTF(text, AdvertScreen::FONT, size);
    if (label == nullptr) return nullptr;
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(position);
    label->setTextColor(colour);
    return label;
}
} // namespace

AdvertScreen* AdvertScreen::create(int secondsLeft) {
    return engine::createNodeWith<AdvertScreen>(
        [&](AdvertScreen& screen) { return screen.initWithSeconds(secondsLeft); });
}

bool AdvertScreen::initWithSeconds(int secondsLeft) {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(engine::Color4B(24, 28, 48, 235), size.width, size.height)) return false;
    const engine::Color4B white(255, 255, 255, 255);
    const engine::Color4B gold(255, 204, 64, 255);
    // Text is decoration: without the font the card still covers the scene for its time.
    if (engine::Label* title = centredLabel("STACKFALL", 64, {size.width / 2, size.height * 0.62f}, gold)) {
        addChild(title);
    }
    if (engine::Label* line = centredLabel("Stack, shoot, clear!", 32, {size.width / 2, size.height * 0.52f}, white)) {
        addChild(line);
    }
    countdown_ = centredLabel("", 26, {size.width / 2, size.height * 0.30f}, white);
    if (countdown_ != nullptr) addChild(countdown_);
    setSecondsLeft(secondsLeft);
    return true;
}

void AdvertScreen::setSecondsLeft(int seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "Back to the game in %d", seconds < 0 ? 0 : seconds);
    countdownText_ = text;
    if (countdown_ != nullptr) countdown_->setString(countdownText_);
}

const std::string& AdvertScreen::countdownText() const { return countdownText_; }
