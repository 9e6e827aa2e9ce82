/*
 * Plays a game to its loss and then inspects and touches what the loss put on the scene.
 * setClockForDraw must run before loseGame, because the draw hangs on the second the clock shows
 * when the game ends. widget, tapNode and shown then work on the layer that loseGame brought up,
 * while a recording host logs what the game asks of the phone from SetUp to TearDown.
 */
#include "OverlayFixture.h"

#include "data/Constant.h"
#include "scene/GameOverLayer.h"
#include "scene/GameScene.h"
#include "platform/GameRandom.h"

#include "engine/base/Clock.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutLoader.h"

#include <cmath>
#include <variant>

namespace overlaytest {

bool RecordingJavaHost::callStatic(const JavaMethod& method, const std::vector<JavaValue>& args,
                                   JavaValue& result) {
    std::string line = method.name;
    for (const JavaValue& arg : args) {
        line += ' ';
        if (const int* number = std::get_if<int>(&arg)) line += std::to_string(*number);
        if (const std::string* text = std::get_if<std::string>(&arg)) line += *text;
        if (const bool* flag = std::get_if<bool>(&arg)) line += *flag ? "true" : "false";
    }
    calls.push_back(line);
    result = std::monostate();
    return true;
}

int RecordingJavaHost::count(const std::string& name) const {
    int n = 0;
    // The added space keeps a name from matching a longer one: "addVedioAds" counts "addVedioAds
    // 1" but not "addVedioAdsX". Leading arguments may be given too, as in "event ClickDoubleBtn".
    for (const std::string& call : calls) n += call == name || call.rfind(name + " ", 0) == 0 ? 1 : 0;
    return n;
}

void OverlayTest::SetUp() {
    GameSceneTest::SetUp();
    setJavaHost(&javaHost);
}

void OverlayTest::TearDown() {
    // The host is a member of the fixture, so the global pointer must be dropped before the
    // fixture goes.
    setJavaHost(nullptr);
    GameSceneTest::TearDown();
}

void OverlayTest::setClockForDraw(bool lowDraw) {
    engine::ManualClock& manual = clock();
    // Strictly later even from a whole second, 12.0 giving 13, so the clock never runs backwards.
    double second = std::floor(manual.nowSeconds()) + 1;
    for (;; second += 1) {
        gameSrand(static_cast<unsigned>(second));
        if ((gameRand() % 10 <= 4) == lowDraw) break;
    }
    manual.set(second);
}

GameOverLayer* OverlayTest::loseGame() {
    // About a hundred points a frame: the lowest brick reaches the dead line in a few frames,
    // well within the second chosen for the draw.
    Constant::FALL_SPEED_DEFAULT = 6000.0f;
    Constant::FALL_SPEED = 6000.0f;
    waitFor([this] { return overLayer() != nullptr; }, 0.5f);
    Constant::FALL_SPEED_DEFAULT = 0.0f;
    return overLayer();
}

GameOverLayer* OverlayTest::overLayer() const {
    if (scene() == nullptr) return nullptr;
    return dynamic_cast<GameOverLayer*>(scene()->getChildByTag(GameOverLayer::TAG));
}

engine::Node* OverlayTest::widget(const std::string& name) const {
    GameOverLayer* over = overLayer();
    if (over == nullptr || over->getUiRoot() == nullptr) return nullptr;
    return engine::ui::findNodeByName(over->getUiRoot(), name);
}

engine::Vec2 OverlayTest::worldCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

void OverlayTest::tapNode(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    tap(worldCentre(node));
}

bool OverlayTest::shown(const engine::Node* node) {
    // A null node counts as shown, so callers that may get none test for that first.
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

engine::Node* OverlayTest::barrier() const {
    return scene() != nullptr ? scene()->getChildByTag(1002) : nullptr;
}

} // namespace overlaytest
