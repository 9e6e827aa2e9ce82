#pragma once
// Runs full frames without any output: the scene is visited and its draw list collected (so
// every node's drawing code runs), and nothing is shown. For headless runs of the game and tests
// that do not look at pixels.

#include "engine/platform/Backend.h"

namespace engine {

class NullBackend : public Backend {
public:
    bool open(const BackendConfig& config) override;
    void close() override { open_ = false; }
    bool pollEvents() override { return open_ && !quitRequested_; }
    bool isRealTime() const override { return false; }
    const char* name() const override { return "null"; }
    void drawFrame(Scene* runningScene) override;

    long framesDrawn() const { return framesDrawn_; }
    void requestQuit() { quitRequested_ = true; }

private:
    BackendConfig config_;
    long framesDrawn_ = 0;
    bool open_ = false;
    bool quitRequested_ = false;
};

} // namespace engine
