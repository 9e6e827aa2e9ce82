/*
 * Builds a full-screen card from coloured layers and text labels, then rewrites one of those
 * labels as the seconds run down. create() runs initWithSeconds(), which adds each piece as a
 * child and finishes by calling setSecondsLeft() for the first countdown text. Later calls to
 * setSecondsLeft() come from whoever times the card, since nothing here schedules anything. A
 * label that cannot be made is skipped.
 */
#include "host/AdvertScreen.h"

#include "engine/core/Director.h"
#include "engine/scene/CreateNode.h"

#include <cstdio>

namespace {
engine::Label* centredLabel(const std::string& text, float size, const engine::Vec2& position,
                            const engine::Color4B& colour) {
    engine::Label* label = engine::Label::createWithTTF(text, AdvertScreen::FONT, size);
    // Null goes back to the caller, so each use checks the label before adding it.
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
    if (!initWithColor(engine::Color4B(22, 26, 46, 245), size.width, size.height)) return false;
    const engine::Color4B white(255, 255, 255, 255);
    const engine::Color4B gold(255, 204, 64, 255);

    // A row of bricks in the game's colours, as on the welcome screen.
    const engine::Color4B bricks[] = {{60, 180, 220, 255}, {240, 200, 40, 255}, {230, 70, 140, 255}, {50, 80, 200, 255}};
    const float brickWidth = 96, brickHeight = 44, gap = 14;
    // 4 * 96 + 3 * 14 = 426, so the first brick starts 213 left of the middle and each next one
    // 110 further right.
    const float rowWidth = 4 * brickWidth + 3 * gap;
    for (int i = 0; i < 4; ++i) {
        auto* brick = engine::LayerColor::create(bricks[i], brickWidth, brickHeight);
        brick->setPosition(engine::Vec2((size.width - rowWidth) / 2 + i * (brickWidth + gap), size.height * 0.66f));
        addChild(brick);
    }
    auto* badge = engine::LayerColor::create(engine::Color4B(255, 255, 255, 40), 64, 32);
    // The 64 by 32 badge has its middle at (width - 84 + 32, height - 56 + 16), which is (width -
    // 52, height - 40), the point the "AD" label is centred on.
    badge->setPosition(engine::Vec2(size.width - 84, size.height - 56));
    addChild(badge);

    // Text is decoration: without the font the card still covers the scene for its time.
    if (engine::Label* tag = centredLabel("AD", 20, {size.width - 52, size.height - 40}, white)) addChild(tag);
    if (engine::Label* title = centredLabel("BRICK SHOOTER", 50, {size.width / 2, size.height * 0.56f}, gold)) {
        title->enableOutline(engine::Color4B(120, 60, 0, 255), 3);
        addChild(title);
    }
    if (engine::Label* line = centredLabel("Climb the world rank board!", 28, {size.width / 2, size.height * 0.48f},
                                           white)) {
        addChild(line);
    }
    countdown_ = centredLabel("", 26, {size.width / 2, size.height * 0.34f}, white);
    if (countdown_ != nullptr) addChild(countdown_);
    // Must follow the creation of countdown_, or the label would stay blank until the next change.
    setSecondsLeft(secondsLeft);
    return true;
}

void AdvertScreen::setSecondsLeft(int seconds) {
    char text[64];
    // Negative values show as 0. The text is stored even without a label, so countdownText() still
    // answers.
    std::snprintf(text, sizeof text, "Back to the game in %d", seconds < 0 ? 0 : seconds);
    countdownText_ = text;
    if (countdown_ != nullptr) countdown_->setString(countdownText_);
}

const std::string& AdvertScreen::countdownText() const { return countdownText_; }
