/*
 * Builds a repeatable game around each test, drives it one frame at a time and trades grids with
 * it as text. SetUp replaces the clock, store, audio and tables before any scene runs, startGame
 * stores a player's record and enters the playing scene, and TearDown takes it all apart again.
 * Touches go through the event dispatcher and are followed by frames, so the game handles them in
 * its own loop. Anything that touches the layer, such as loadGrid, needs startGame first, because
 * without a current scene the layer accessors give null.
 */
#include "GameSceneFixture.h"

#include "support/GameResources.h"
#include "support/OffscreenScreenshot.h"

#include "../rules/GridNotation.h"

#include "data/Constant.h"
#include "entity/Brick.h"
#include "manager/GameState.h"
#include "manager/RulesOutlet.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "scene/GameConfigureReaderHost.h"
#include "scene/GameLayer.h"
#include "scene/GameScene.h"
#include "scene/GameScoreLayer.h"
#include "scene/GameSkillLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/storage/KeyValueStore.h"

#include <sstream>

#include <sys/stat.h>

namespace scenetest {

namespace {

// Splits on any run of whitespace, so extra spaces used to line up a drawn grid make no empty
// tokens. An empty line gives an empty list.
std::vector<std::string> splitTokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream words(line);
    for (std::string token; words >> token;) tokens.push_back(token);
    return tokens;
}

// Rows above a hand-made grid: white bricks, which never match, so the columns hang from the
// top as in a real game and compaction leaves the given rows where they are.
constexpr const char* FILLER = "7w";

} // namespace

std::string cellText(const BrickData& cell) { return rulestest::describeCell(cell); }

void GameSceneTest::SetUp() {
    EngineTest::SetUp();
    // The clock is fixed before anything else of the game is prepared, so times read during the
    // set-up are the same in each run.
    clock_ = std::make_unique<engine::ScopedManualClock>(START_SECONDS);
    writable_ = std::make_unique<testsupport::ScopedWritableDir>();
    // Must follow the new folder: the store is opened again so that its data lives there and not
    // where an earlier test left it.
    engine::KeyValueStore::getInstance().reopen();
    testsupport::useGeneratedResources(GAME_TEST_RESOURCES_DIR);
    audio_ = &engine::AudioEngine::getInstance().useNullBackend();
    GameState::get().reset();
    testsupport::loadGameTables();
    GameConfigureReaderHost::install();

    // These are globals that outlive a test, so each test sets them again and cannot inherit what
    // another one changed.
    Constant::BRICKWIDTH = 140.0f;
    Constant::BRICKHEIGHT = 80.0f;
    Constant::BASE_LEVEL = 0;
    Constant::isRollBack = false;
    Constant::LIFE_LINE_PY = 0;
    Constant::FALL_SPEED = 10.0f;
    Constant::FALL_SPEED_DEFAULT = 50.0f;
    // Something must run for the scene manager's fade to start from.
    director()->runWithScene(engine::Scene::create());
}

void GameSceneTest::TearDown() {
    // The scenes go first, while the game state and the store they may use still exist. The store
    // is then closed before its folder is released.
    director()->reset();
    engine::AutoreleasePool::getInstance().clear();
    GameState::get().reset();
    engine::KeyValueStore::getInstance().close();
    writable_.reset();
    clock_.reset();
    EngineTest::TearDown();
}

void GameSceneTest::startGame(const PlayerSetup& setup) {
    UserDataManager* user = UserDataManager::getInstance();
    user->initFirstEnterUserData();
    user->setUserCoin(setup.coins);
    user->setUserMaxIntegral(setup.bestScore);
    user->buySkillByIndex(setup.chosenSkill);
    Constant::sType = setup.chosenSkill;
    // A guide counts as done unless the setup says it is pending, so by default no guide gets in
    // the way of a test.
    if (!setup.shootGuidePending) user->setGuideShootedBrick();
    if (!setup.skillGuidePending) user->setGuideUsedSkill();
    // Drops the manager that wrote the record, so the game starts with a new one and takes the
    // player's values from the store, as after a real launch.
    UserDataManager::destory();

    SceneManager::getInstance()->toGameScene();
    // The fade into the playing scene lasts 0.5 s.
    frames(40);
}

void GameSceneTest::frames(int count) {
    // The clock moves before the loop runs, so code that reads the time within a frame already
    // sees that frame's 1/60 s.
    for (int i = 0; i < count; ++i) {
        (*clock_)->advance(FRAME);
        director()->mainLoop(FRAME);
    }
}

void GameSceneTest::tap(const engine::Vec2& at) {
    engine::EventDispatcher* touches = director()->getEventDispatcher();
    touches->dispatchTouchBegan(0, at);
    // The frame in between lets the game run once with the finger down; without it the press and
    // the release would fall into the same update.
    frames(1);
    touches->dispatchTouchEnded(0, at);
    frames(1);
}

void GameSceneTest::swipe(const engine::Vec2& from, const engine::Vec2& to) {
    engine::EventDispatcher* touches = director()->getEventDispatcher();
    touches->dispatchTouchBegan(0, from);
    frames(1);
    // The only move event is at the halfway point: a swipe from x = 100 to x = 300 reports a move
    // at 200 and then ends at 300. The full distance is known only at the release.
    touches->dispatchTouchMoved(0, (from + to) * 0.5f);
    frames(1);
    touches->dispatchTouchEnded(0, to);
    frames(1);
}

float GameSceneTest::columnCentreX(int col) {
    return Constant::EDGE_WIDTH + static_cast<float>(col) * (Constant::BRICKWIDTH + Constant::GAP_WIDTH) +
           Constant::BRICKWIDTH / 2;
}

GameScene* GameSceneTest::scene() const { return GameScene::getCurrent(); }
GameLayer* GameSceneTest::layer() const { return scene() != nullptr ? scene()->getGameLayer() : nullptr; }
GameScoreLayer* GameSceneTest::scoreLayer() const {
    return scene() != nullptr ? scene()->getScoreLayer() : nullptr;
}
GameSkillLayer* GameSceneTest::skillLayer() const {
    return scene() != nullptr ? scene()->getSkillLayer() : nullptr;
}

int GameSceneTest::played(const std::string& soundFile) const {
    return audio_->countPlayedEffects("sound/" + soundFile);
}

void GameSceneTest::loadGrid(const std::vector<std::string>& rowsTopFirst) {
    DataManager* model = dm();
    BrickGrid& actual = model->getBrickActualData();
    BrickGrid& draw = model->getBrickDrawData();
    // The grid row at the life line takes the last given string. Rows below it are left empty.
    const int lifeRow = model->calRow(Constant::LIFE_LINE_PY);
    const int given = static_cast<int>(rowsTopFirst.size());
    for (int r = 0; r < model->getRowCount(); ++r) {
        for (int c = 0; c < model->getColCount(); ++c) {
            std::vector<std::string> tokens;
            if (r >= lifeRow && r < lifeRow + given) {
                // Turns the top-first list upside down. With three strings, the life line's row
                // takes index 2, the row above it index 1 and the next index 0.
                tokens = splitTokens(rowsTopFirst[static_cast<size_t>(given - 1 - (r - lifeRow))]);
            }
            // Three cases: above the given rows the filler, inside them the drawn token, and "."
            // below them or where a drawn row has fewer tokens than the grid has columns.
            const std::string token = r >= lifeRow + given                  ? std::string(FILLER)
                                      : c < static_cast<int>(tokens.size()) ? tokens[static_cast<size_t>(c)]
                                                                            : std::string(".");
            // Clearing first keeps an old kind or origin from surviving under a token that does
            // not name one. The draw grid is then copied from the finished cell so that the two
            // agree.
            actual[r][c]->resetData();
            rulestest::fillFromToken(*actual[r][c], token);
            draw[r][c]->copy(*actual[r][c]);
        }
    }
    // Cells recorded for earlier shots describe the grid just replaced, so they go before the
    // layer draws the new one.
    model->getCellAttrsByShot().clear();
    layer()->drawBrick(0);
}

std::string GameSceneTest::rowText(int row) const {
    std::string line;
    const BrickGrid& actual = dm()->getBrickActualData();
    for (int c = 0; c < dm()->getColCount(); ++c) {
        if (c > 0) line += ' ';
        line += cellText(*actual[row][c]);
    }
    return line;
}

// Searches upwards from row 0, so the first row with a brick is the lowest.
int GameSceneTest::lowestBrickRow() const {
    const BrickGrid& actual = dm()->getBrickActualData();
    for (int r = 0; r < dm()->getRowCount(); ++r) {
        for (int c = 0; c < dm()->getColCount(); ++c) {
            if (!isEmptyCell(actual[r][c].get())) return r;
        }
    }
    return -1;
}

void GameSceneTest::setShootColor(int color) {
    Brick* shoot = layer()->getShootBrick();
    shoot->setColorIndex(color);
}

void GameSceneTest::loadTwoStepChain() {
    // A shot of colour 0 meets the row of 0s from below and clears it. The 2* in column 0 then
    // closes up under the three 2s, and that match is the second step.
    loadGrid({
        "2 2 2 5l",
        "0 0 0 0",
        "2* . . .",
    });
    setShootColor(0);
}

std::string GameSceneTest::screenshot(const std::string& name) {
    // The callback runs a frame to have the scene drawn, so taking a picture also moves the game
    // and its clock on.
    return testsupport::saveOffscreenScreenshot(GAME_TEST_SCREENSHOT_DIR, name, [this] { frames(1); });
}

} // namespace scenetest
