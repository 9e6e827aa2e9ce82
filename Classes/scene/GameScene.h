#pragma once
// The scene of one game. It stacks the playing layer (z 1), the skill bar (z 2) and the score
// strip (z 3), loads the sprite sheets, opens the shooting guide on a first game, and routes
// the player's touches: a tap shoots a brick into a column, an upward swipe fires the chosen
// skill when the energy bar is full. After a shot, taps are ignored for 0.3 s.
//
// While it is on stage the scene registers with the rules' outlet the sounds and animations
// of the grid and the adapter to the player's record, and forgets them when it leaves, so
// nothing registered outlives a game.
//
// During a scene switch the running scene is the fade transition: code that needs the
// playing scene's layers reaches them through getCurrent(), never through the
// Director's running scene.
//
// Ownership: a reference-counted engine scene, handed out autoreleased; its layers are its
// children. Main thread only.

#include "engine/core/Scene.h"

#include <map>
#include <memory>

class GameLayer;
class GameScoreLayer;
class GameSkillLayer;
class IRulesEffects;
class IRulesPlayerData;

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
} // namespace engine

class GameScene : public engine::Scene {
public:
    static constexpr int GAME_LAYER_Z = 1;
    static constexpr int SKILL_LAYER_Z = 2;
    static constexpr int SCORE_LAYER_Z = 3;
    // Seconds after a shot before the next tap may shoot.
    static constexpr float TAP_COOLDOWN = 0.3f;
    // An upward swipe of more than this many points may fire the skill.
    static constexpr float SKILL_SWIPE_RISE = 20.0f;

    ENGINE_CREATE_FUNC(GameScene)
    bool init() override;
    GameScene();
    ~GameScene() override;

    // The playing scene of the game being played: set when a scene is made, cleared when it is
    // freed; so it is the newest one, even during the fade into it. Null when there is none.
    static GameScene* getCurrent();

    // Starts the background music.
    void onEnter() override;
    void onExit() override;
    // The tap cooldown.
    void update(float dt) override;

    // Each finger is judged from where it began: a second finger landing while the first is
    // down keeps its own start point, so a lift is never measured against another's start.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    GameLayer* getGameLayer() const { return gameLayer_; }
    GameScoreLayer* getScoreLayer() const { return scoreLayer_; }
    GameSkillLayer* getSkillLayer() const { return skillLayer_; }
    bool isTapReady() const { return tapReady_; }

private:
    void registerWithOutlet();
    void unregisterFromOutlet();

    GameLayer* gameLayer_ = nullptr;
    GameScoreLayer* scoreLayer_ = nullptr;
    GameSkillLayer* skillLayer_ = nullptr;
    // Where each finger that is down began, by touch id.
    std::map<int, engine::Vec2> touchStarts_;
    bool tapReady_ = true;
    float tapCooldown_ = 0.0f;
    std::unique_ptr<IRulesEffects> effects_;
    std::unique_ptr<IRulesPlayerData> playerData_;
};
