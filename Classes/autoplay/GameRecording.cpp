#include "autoplay/GameRecording.h"

#include "autoplay/GameSession.h"
#include "manager/DataManager.h"
#include "manager/GameState.h"
#include "scene/GameScene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace {

GameRecording::FinishedGameHandler& finishedGameHandler() {
    static GameRecording::FinishedGameHandler handler;
    return handler;
}

} // namespace

GameRecording::GameRecording() : probe_([this](long, float) { lookAtFrame(); }) {
    addSeedReadListener(this);
    GameOverNews::setListener(this);
}

GameRecording::~GameRecording() {
    GameOverNews::removeListener(this);
    removeSeedReadListener(this);
    recorder_.stop();
}

void GameRecording::setFinishedGameHandler(FinishedGameHandler handler) { finishedGameHandler() = std::move(handler); }

void GameRecording::seedRead(SeedRead read, int64_t, double clockSeconds) {
    if (read != SeedRead::DEAL) return;
    // A deal while a game is recorded: the player left that game for a new one.
    if (recorder_.isRecording()) {
        recorder_.stopBeforeThisFrame();
        finish(false);
    }
    // Read at the deal: the game's set-up has not yet touched the record (the guides mark
    // themselves seen later), and the level base is still the previous game's.
    overForGood_ = false;
    const float step = static_cast<float>(engine::Director::getInstance()->getAnimationInterval());
    recorder_.start(readPlayerRecord(), clockSeconds, step > 0 ? step : 1.0f / 60.0f);
}

void GameRecording::advertContinueAwarded() { recorder_.noteAward(ReplayAward::CONTINUE); }

void GameRecording::advertsCanShowRead(bool canShow) { recorder_.noteAdvertsRead(canShow); }

void GameRecording::gameOverForGood() {
    if (recorder_.isRecording()) overForGood_ = true;
}

void GameRecording::lookAtFrame() {
    if (!recorder_.isRecording()) return;
    if (overForGood_) finish(true);
    else if (GameScene::getCurrent() == nullptr) finish(GameSession::isLost());
}

void GameRecording::finish(bool lost) {
    overForGood_ = false;
    recorder_.stop();
    if (!recorder_.isProvable()) return;
    const Replay& replay = recorder_.replay();
    FinishedGame game;
    game.replayText = writeReplay(replay);
    game.score = replay.final.score;
    game.stage = replay.final.level;
    game.lost = lost;
    ++finishedGames_;
    const FinishedGameHandler& handler = finishedGameHandler();
    if (handler) handler(game);
}
