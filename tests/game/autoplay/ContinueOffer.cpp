/*
 * Plays bot games until one is lost with a continue on offer, then taps that offer's buttons
 * through the session's touch input. Both steps find the screen through the current scene, not
 * through the session.
 */
#include "ContinueOffer.h"

#include "autoplay/GameBot.h"
#include "scene/GameOverLayer.h"
#include "scene/GameScene.h"

#include "engine/ui/LayoutLoader.h"

namespace scenetest {

namespace {
// Frames the offer takes to slide in (half a second), and a few more.
constexpr int kSlideInFrames = 40;
// 144000 frames, 40 minutes at 60 a second; a game not lost by then counts as a failed attempt.
constexpr long kLongestGameFrames = 60L * 60 * 40;
} // namespace

GameOverLayer* gameOverScreen() { return GameOverLayer::findOn(GameScene::getCurrent()); }

std::unique_ptr<GameSession> loseWithTheContinueOffer(const ReplayPlayerSetup& player, GameBot& bot,
                                                      double firstStartSeconds, float frameSeconds, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Attempt 2 starts 74 seconds after attempt 0. The previous session is destroyed before
        // this one is made.
        auto session = std::make_unique<GameSession>(player, firstStartSeconds + 37.0 * attempt, frameSeconds);
        session->setBot(&bot);
        session->start();
        session->runUntilLost(kLongestGameFrames);
        if (GameSession::isLost() && gameOverScreen() != nullptr && gameOverScreen()->isContinueOffered())
            return session;
    }
    return nullptr;
}

bool pressContinueButton(GameSession& session, const char* name) {
    for (int i = 0; i < kSlideInFrames; ++i) session.step();
    // Looked up after the wait, so the button's position below is the one it has slid to.
    GameOverLayer* screen = gameOverScreen();
    if (screen == nullptr || screen->getUiRoot() == nullptr) return false;
    engine::Node* button = engine::ui::findWidget<engine::Node>(screen->getUiRoot(), name);
    if (button == nullptr) return false;
    const engine::Size size = button->getContentSize();
    // The centre is in the button's own coordinates and must become a world position for the
    // touch.
    const engine::Vec2 at = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    session.touch(ReplayTouch::BEGAN, at);
    session.step();
    session.touch(ReplayTouch::ENDED, at);
    return true;
}

} // namespace scenetest
