#pragma once
// The one place that switches between the game's full-screen scenes. It records the current
// scene type (the type is stored before the new scene is built, so everything made during the
// new scene's set-up already sees it) and hands the new scene to the engine with a 0.5-second
// fade. Scene code that serves two scenes (the skill bar, the background handling of the
// application) asks it for the current type. The grid rules never do: they tell the screen
// that shows their grid (RulesOutlet).
//
// Scene types: -1 none yet, 0 welcome, 1 playing, 2 skill shop, 3 rank board. These constants
// are the one place the numbers are written.
// The manager lives in the game state, made on first use. Main thread only.

#include <memory>

class SceneManager {
public:
    static constexpr int SCENE_NONE = -1;
    static constexpr int SCENE_WELCOME = 0;
    static constexpr int SCENE_GAME = 1;
    static constexpr int SCENE_BUY_SKILL = 2;
    static constexpr int SCENE_RANK = 3;

    // Seconds of the fade of every switch.
    static constexpr float FADE_SECONDS = 0.5f;

    // The singleton, made on first use with both types -1.
    static SceneManager* getInstance();

    // Read or write the current scene type without switching scenes.
    virtual int getSceneType();
    virtual void setSceneType(int type);
    // Read or write the next scene type (written by the skill shop's play button).
    virtual int getNextSceneType();
    virtual void setNextSceneType(int type);

    // Each stores its type, builds the new scene and switches to it with the fade.
    void toWelcomeScene();
    // Also sets Constant::INIT_COL to 4 and Constant::OPERATION_TYPE to 1 (fixed columns).
    void toGameScene();
    void toBuySkillScene();
    void toRankScene();
    // The switch that matches the next scene type (0 to 3); nothing for any other value.
    void toSpecifiedScene();

private:
    friend struct std::default_delete<SceneManager>;
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    int sceneType;
    int nextSceneType;
};
