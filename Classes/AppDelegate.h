#pragma once
// The game's application object: the first code of the game that the engine runs. At launch it
// sets up the display (540 x 960 design points, exact fit, 60 frames a second), the asset
// search paths, the table reader, the message language and the configuration tables, installs
// the settings store's host, and starts the launch screen. Going to the background pauses a
// game that is being played (its pause overlay shows when the player returns), stops the frame
// loop and pauses the music; coming back restarts both, and the game stays paused.
//
// One object for the whole process, made by the platform (the desktop game, the Java host);
// the engine calls its hooks on the main thread.

#include "engine/app/Application.h"

#include <memory>
#include <string>

class GameSNSHost;

class AppDelegate : public engine::Application {
public:
    // The design area and the frame interval set at launch.
    static constexpr float DESIGN_WIDTH = 540.0f;
    static constexpr float DESIGN_HEIGHT = 960.0f;
    static constexpr float FRAME_INTERVAL = 1.0f / 60.0f;

    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Why the game could not start (the error screen's text); empty when it started.
    const std::string& getStartProblem() const { return startProblem_; }

private:
    // Installed at launch, before the launch screen starts the game-server client (which
    // observes the Facebook side it names); uninstalled with the application.
    std::unique_ptr<GameSNSHost> snsHost;
    std::string startProblem_;
};
