#pragma once
// The strip across the top of the playing scene: the coin count, the running score and the
// pause button. It ticks the score keeper's combo timer every 0.1 s and owns the pause state
// of a game: pausing pauses the music and the playing layer (as an engine node: its frame
// loop, actions and touches stop) and puts the dimmed overlay with the continue button on
// the scene (tag 1101); resuming undoes both.
//
// Ownership: a reference-counted engine node, handed out autoreleased; child of the playing
// scene. The playing layer it pauses is not owned (a sibling in the same scene).
// Main thread only.

#include "engine/core/Layer.h"
#include "engine/ui/Button.h"

class MyLabel;

class GameScoreLayer : public engine::Layer {
public:
    // Tag of the pause overlay on the scene.
    static constexpr int PAUSE_OVERLAY_TAG = 1101;
    // Where a coin flies to: the coin picture of the strip.
    static constexpr float COIN_TARGET_X = 50.0f;
    static constexpr float COIN_TARGET_Y = 920.0f;

    ENGINE_CREATE_FUNC(GameScoreLayer)
    bool init() override;

    bool isPauseFlag() const { return pauseFlag_; }
    // Pauses or resumes the game; nothing happens when the state is already p.
    void setPauseFlag(bool p);
    // While paused: pauses again what the pause stops (the playing layer, the counting labels,
    // the energy bar), for a scene that has just entered the stage, which resumes every node.
    void holdPause();
    // The handler of the pause button and of the overlay's continue button: a touch that ends
    // on the button toggles the pause.
    void pauseBtnTouchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Every 0.1 s: the combo timer (unless a chain is shown or the game is paused), and the
    // labels' targets from the score keeper.
    void updateScore(float dt);

    // The node that pausing pauses (the playing layer).
    void setPlayingLayer(engine::Node* layer) { playingLayer_ = layer; }
    // The lost game stops the pause button from taking touches; a continue gives them back.
    void setPauseButtonTouchEnabled(bool enabled);

    engine::ui::Button* getPauseButton() const { return pauseButton_; }
    MyLabel* getCoinLabel() const { return coinLabel_; }
    MyLabel* getScoreLabel() const { return scoreLabel_; }

private:
    void addPauseOverlay();
    // Bounds the score's swell to the room between the coin count and the pause button.
    void boundScoreSwell();
    // The counting labels and the coins flying to the counter stop and go with the game.
    void setCountingPaused(bool paused);

    engine::ui::Button* pauseButton_ = nullptr;
    bool pauseFlag_ = false;
    MyLabel* coinLabel_ = nullptr;
    MyLabel* scoreLabel_ = nullptr;
    engine::Node* playingLayer_ = nullptr;
};
