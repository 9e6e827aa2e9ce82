#pragma once
// Games played to their end, for the overlays: the playing scene's fixture plus a quick loss,
// control over the continue offer's draw, fingers on widgets and a recording Java host.

#include "GameSceneFixture.h"

#include "platform/JavaHost.h"

#include <string>
#include <vector>

class GameOverLayer;

namespace engine {
class Node;
}

namespace overlaytest {

// A Java host that answers every static method and records each call as
// "name arg arg ...", so a test sees what the game asked of the phone.
class RecordingJavaHost : public IJavaHost {
public:
    bool callStatic(const JavaMethod& method, const std::vector<JavaValue>& args, JavaValue& result) override;
    std::vector<std::string> calls;
    int count(const std::string& name) const;
};

class OverlayTest : public scenetest::GameSceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the clock to the start of a later second whose seed makes the end-of-game layer
    // draw r <= 4 (lowDraw: a continue may be offered) or r > 4.
    void setClockForDraw(bool lowDraw);
    // Lets the grid drop onto the dead line and returns the end-of-game layer (null when none
    // came). Afterwards the stage's speed is 0, so a continued game waits at the life line.
    GameOverLayer* loseGame();
    // The end-of-game layer on the scene (tag 100), or null.
    GameOverLayer* overLayer() const;
    // A widget of the end-of-game layer's layout.
    engine::Node* widget(const std::string& name) const;
    // A finger down and up on the middle of the node.
    void tapNode(engine::Node* node);
    // The node's middle on the screen.
    static engine::Vec2 worldCentre(const engine::Node* node);
    // Whether the node and all its ancestors are visible.
    static bool shown(const engine::Node* node);
    // The advert barrier on the scene (tag 1002), or null.
    engine::Node* barrier() const;
    // Runs frames until the condition holds or the seconds have passed; true when it held.
    template <class Condition>
    bool waitFor(Condition condition, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (condition()) return true;
            frames(1);
        }
        return condition();
    }

    RecordingJavaHost javaHost;
};

} // namespace overlaytest
