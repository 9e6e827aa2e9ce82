#pragma once
// The login layers and the rank board played headless, as a player would: a clean engine and
// player store in a fresh writable folder, the generated assets and tables, the null audio
// backend, a manual clock that moves 1/60 s with every frame, the game's own answer to the
// server client's host questions, a scripted Java host (network on or off; a Facebook that
// answers as the test says), and, when asked, the real game server on a loopback port.

#include "LocalServer.h"

#include "support/EngineTest.h"
#include "support/TempDir.h"

#include "host/JavaMethodTable.h"
#include "platform/GameSNSClientHost.h"

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace socialtest {

// A Facebook account as the scripted host reports it.
struct ScriptedFacebook {
    bool loginSucceeds = true;
    std::string id = "1000123456789";
    std::string name = "Fay Book";
    // The Graph API answers, by request code; missing codes answer an empty result.
    std::string friendsJson = "{\"data\":[]}";
};

class SocialTest : public enginetest::EngineTest {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Starts the game server and points the game's client at it; a failure fails the test.
    void startServer();
    desktop::LocalServer* server() const { return server_.get(); }
    // Points the client at a loopback port where nothing listens.
    void pointAtDeadServer();
    // Starts the game-server client as the launch screen does (both of the above do it).
    void startClient();

    void setNetworkAvailable(bool on) { networkOn_ = on; }
    // The host's Facebook methods, answering later as the phone's host does.
    void useScriptedFacebook(const ScriptedFacebook& facebook);
    // Java methods called so far, by name.
    int javaCalls(const std::string& name) const;

    // Frames of 1/60 s, the clock moving with them.
    void frames(int count);
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Runs frames until the condition holds or the time (wall clock, for server answers) is up.
    bool runUntil(const std::function<bool()>& condition, float maxSeconds = 5.0f);
    void tap(const engine::Vec2& at);

    // A running scene to put pop-ups on, with the atlases and animations loaded.
    engine::Scene* stage() const { return stage_; }

    // Players made directly on the server (one device each), with a best score on level 1.
    // Returns their uids in the order given.
    std::vector<int> seedPlayers(const std::vector<std::pair<std::string, int>>& namesAndScores);
    // One more upload for a seeded player (same device, same session).
    void uploadScore(int seededIndex, int score);

    std::string screenshot(const std::string& name);
    // The text of the first label among the node's children, or "(no label)".
    static std::string labelTextIn(engine::Node* node);
    // Uploads a picture for a seeded player (multipart, as the game does) and returns the
    // address the server answers for it.
    std::string uploadPicture(int seededIndex, const std::string& bytes);
    const testsupport::TempDir& writableDir() const { return writable_->dir(); }

private:
    struct SeededPlayer;
    std::unique_ptr<testsupport::ScopedWritableDir> writable_;
    std::unique_ptr<testsupport::TempDir> serverDir_;
    std::unique_ptr<desktop::LocalServer> server_;
    std::unique_ptr<engine::ScopedManualClock> clock_;
    std::unique_ptr<JavaMethodTable> java_;
    std::unique_ptr<GameSNSClientHost> snsHost_;
    std::vector<std::string> calls_;
    std::vector<std::shared_ptr<SeededPlayer>> seeded_;
    bool networkOn_ = true;
    engine::Scene* stage_ = nullptr;
};

} // namespace socialtest
