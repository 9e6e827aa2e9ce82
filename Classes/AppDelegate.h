#pragma once
// The game's application object: the first code of the game that the engine runs. At launch it
// sets up the display (540 x 960 design points, exact fit, 60 frames a second), the asset
// search paths, the table reader, the message language and the configuration tables, installs
// the settings store's host, and starts the launch screen. Going to the background pauses a
// game that is being played (its pause overlay shows when the player returns), stops the frame
// loop and pauses the music; coming back restarts both, and the game stays paused.
//
// Every game played is recorded from the launch on (autoplay/GameRecording.h); the finished
// games go to the handler set with GameRecording::setFinishedGameHandler, which the launch
// points at the game-server client's proof store.
//
// One object for the whole process, made by the platform (the desktop game, the Java host);
// the engine calls its hooks on the main thread.

#include "engine/app/Application.h"

#include <memory>
#include <string>

class GameRecording;
class GameSNSClientHost;

class AppDelegate : public engine::Application {
public:
    // The design area and the frame interval set at launch.
    static constexpr float DESIGN_WIDTH = 540.0f;
    static constexpr float DESIGN_HEIGHT = 960.0f;
    static constexpr float FRAME_INTERVAL = 1.0f / 60.0f;

    // Where the game-server client's host questions go: the Java host with the client's
    // built-in answers standing in for empty ones (the desktop), or the Java host alone (the
    // phone's library). Installed when the object is made, so that host calls arriving before
    // the launch (the feedback screen's export) are answered the same way.
    enum class HostAnswers {
        WithBuiltInFallback,
        JavaHostOnly,
    };

    explicit AppDelegate(HostAnswers answers = HostAnswers::WithBuiltInFallback);
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Why the game could not start (the error screen's text); empty when it started.
    const std::string& getStartProblem() const { return startProblem_; }

    // Every lost game goes to the game-server client's proof store, which keeps the replay of
    // the game that made the player's best and sends it after the best score (the launch
    // calls it; process-wide, as the finished-game handler is).
    static void keepFinishedGamesAsProofs();

private:
    // Installed with the application, before the launch screen starts the game-server client
    // (which observes the Facebook side it names); uninstalled with the application.
    std::unique_ptr<GameSNSClientHost> snsClientHost;
    // Made at the launch, before the first game can be dealt.
    std::unique_ptr<GameRecording> recording_;
    std::string startProblem_;
};
