#pragma once
// A whole game played headless, as a player would: a clean engine and a fresh player store
// in a fresh writable folder, the generated assets and tables, the null audio backend (which
// records every sound), a manual clock that moves 1/60 s with every frame, and the playing
// scene entered through the scene manager. Touches are injected where a finger would be.

#include "support/EngineTest.h"
#include "support/TempDir.h"

#include "manager/DataManager.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"

#include <memory>
#include <string>
#include <vector>

class GameScene;
class GameLayer;
class GameScoreLayer;
class GameSkillLayer;

namespace scenetest {

// What the player has before the game starts.
struct PlayerSetup {
    int coins = 0;
    int bestScore = 0;
    int chosenSkill = 1;
    bool shootGuidePending = false;
    bool skillGuidePending = false;
};

class GameSceneTest : public enginetest::EngineTest {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr double START_SECONDS = 1'700'000'000.0;

    void SetUp() override;
    void TearDown() override;

    // Writes the player's record, then enters the playing scene through the scene manager and
    // runs frames until the fade into it is over.
    void startGame(const PlayerSetup& setup = PlayerSetup());
    // Frames of 1/60 s, the clock moving with them.
    void frames(int count);
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // A finger down and up at once (one frame apart), or a swipe from a to b.
    void tap(const engine::Vec2& at);
    void swipe(const engine::Vec2& from, const engine::Vec2& to);
    // A tap at the middle of a column, low on the screen.
    void tapColumn(int col) { tap(engine::Vec2(columnCentreX(col), 300)); }
    static float columnCentreX(int col);

    GameScene* scene() const;
    GameLayer* layer() const;
    GameScoreLayer* scoreLayer() const;
    GameSkillLayer* skillLayer() const;
    DataManager* dm() const { return DataManager::getGameScenInstance(); }
    engine::NullAudioBackend& audio() { return *audio_; }
    // Effects played so far whose file ends with the name ("shoot.mp3").
    int played(const std::string& soundFile) const;

    // Puts the grid in a known state: rows given top first in the rules' grid notation
    // ("." empty, "3" colour 3, "3b" with a kind), placed so that the lowest given row sits just
    // above the life line; every other row empty. The draw grid and the sprites follow.
    void loadGrid(const std::vector<std::string>& rowsTopFirst);
    // The actual grid's row as text, in the same notation.
    std::string rowText(int row) const;
    // The lowest row holding a brick, or -1.
    int lowestBrickRow() const;
    // Sets the shoot brick's colour, as if it had been dealt.
    void setShootColor(int color);
    // A grid and a shoot brick for a chain of two steps: a shot into column 1 clears a row
    // (40 points), and the next step scores 60.
    void loadTwoStepChain();

    // Saves the offscreen picture of the running scene (540 x 960) under the build's
    // screenshot folder and returns its path.
    std::string screenshot(const std::string& name);
    // The clock the game reads; it moves 1/60 s with every frame.
    engine::ManualClock& clock() { return **clock_; }

private:
    std::unique_ptr<testsupport::ScopedWritableDir> writable_;
    std::unique_ptr<engine::ScopedManualClock> clock_;
    engine::NullAudioBackend* audio_ = nullptr;
};

// The grid notation of one cell.
std::string cellText(const BrickData& cell);

} // namespace scenetest
