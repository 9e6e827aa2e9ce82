#pragma once
// The two one-time guides of a new player inside the playing scene. The shooting guide opens
// at the start of the first game: two dotted lines mark column 1 with a tapping hand, and the
// game waits for a tap that ends inside column 1. The skill guide opens the first time the
// energy bar is full: the same lines with a finger swiping up, and the game waits for an
// upward swipe (more than 20 points) in column 1. While a guide is open the grid does not sink
// and the pause button takes no touches. Opening a guide clears its pending flag in the player
// data, so each is shown once per installation.
//
// The overlays sit on the playing scene at z-order 20 with tag 1001 (shooting) and 1002
// (skill). When the scene goes away with a guide still open, the guide closes with it, so the
// next game never waits for a guide that is no longer on screen.
//
// One instance in the game state, made on first use with no guide open.
// Main thread only.

#include "engine/base/Geometry.h"

namespace engine {
class Scene;
class Node;
} // namespace engine

class NewbieGuideManager {
public:
    enum GuideType : int {
        GUIDE_NONE = -1,
        GUIDE_SHOOT_BRICK = 0,
        GUIDE_USE_SKILL = 1,
    };
    // Tags and z-order of the overlays on the playing scene.
    static constexpr int SHOOT_GUIDE_TAG = 1001;
    static constexpr int SKILL_GUIDE_TAG = 1002;
    static constexpr int GUIDE_Z = 20;

    static NewbieGuideManager* getInstance();
    // Deletes the instance (closing nothing on screen). For tests.
    static void destroyInstance();

    // Opens the guide of the type on the playing scene; any other type writes the assertion
    // line and opens nothing.
    void openGuide(int type, engine::Scene* scene);
    bool isGuiding() const { return currentGuide != GUIDE_NONE; }
    int getCurrentGuide() const { return currentGuide; }
    // A touch from start to end while a guide is open: true when it completes the guide
    // (which closes) and may go on to the game; false when it must be ignored.
    bool touchEvent(const engine::Vec2& start, const engine::Vec2& end);

    // A guide overlay is leaving the stage; when it is the open guide's (its scene went
    // away), the guide is over.
    void overlayGone(engine::Node* overlay);

    ~NewbieGuideManager() = default;
    NewbieGuideManager(const NewbieGuideManager&) = delete;
    NewbieGuideManager& operator=(const NewbieGuideManager&) = delete;

private:
    NewbieGuideManager() = default;
    void openShootGuide();
    void openSkillGuide();
    void closeGuide();
    // The pause button of the scene's score strip takes touches or not.
    void setPauseButtonEnabled(bool enabled);
    // The two dotted lines along the edges of column 1.
    void addDottedLines(engine::Node* overlay);

    int currentGuide = GUIDE_NONE;
    // The playing scene of the open guide; its overlay tells when it leaves (overlayGone).
    engine::Scene* scene = nullptr;
};
