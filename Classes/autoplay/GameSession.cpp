/*
 * Runs the game one frame at a time on its own clock, with input from a replay, a bot or direct
 * touch calls. The constructor installs the clock, start writes the player's record and opens the
 * game scene, play attaches a replay, and step then feeds the due input and runs the Director
 * once. A version 2 replay also supplies frame steps, seeds and advert answers, and its
 * checkpoints are compared with the running game; a mismatch is passed to part with its frame.
 * Cursors into the replay's lists only move forward, so those lists must be in frame order.
 */
#include "autoplay/GameSession.h"

#include "autoplay/GameBot.h"
#include "autoplay/GameStateHash.h"
#include "manager/DataManager.h"
#include "manager/GameState.h"
#include "manager/ScoreManager.h"
#include "data/Constant.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "tavosns/ConfigureReader.h"
#include "scene/GameLayer.h"
#include "scene/GameOverLayer.h"
#include "scene/GameOverNews.h"
#include "scene/GameScene.h"
#include "scene/HostEvents.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

GameSession::GameSession(const ReplayPlayerSetup& player, double startSeconds, float frameSeconds)
    : player_(player), clock_(std::make_shared<FrameClock>(startSeconds, frameSeconds)) {
    // Installed before start, because the deal takes its seed from the clock.
    engine::setClock(clock_);
}

// The seed and advert answers point at this object and the clock is its own, so these process-wide
// hooks are cleared before it goes. The two advert settings are undone only if play made them.
GameSession::~GameSession() {
    if (awardsFromRecording_) GameOverNews::setAwardsFromRecording(false);
    if (advertsFromRecording_) GameOverNews::setAdvertsCanShowAnswer(nullptr);
    setSeedReadAnswer(nullptr);
    engine::setClock(nullptr);
}

// Counts from start, while a FrameProbe counts from its own creation; the two numbers differ when
// play is called after some frames have run.
long GameSession::gameFrame() const {
    return static_cast<long>(engine::Director::getInstance()->getTotalFrames() - startFrame_);
}

// The record must be written before the scene opens, since game start reads it.
void GameSession::start() {
    startFrame_ = engine::Director::getInstance()->getTotalFrames();
    writePlayerRecord(player_);
    SceneManager::getInstance()->toGameScene();
}

// Overwrites the stored player data with the recorded set-up. Only guides no longer pending are
// marked as seen. The manager is destroyed last so that the next getInstance does not serve values
// held from before these writes.
void GameSession::writePlayerRecord(const ReplayPlayerSetup& player) {
    UserDataManager* user = UserDataManager::getInstance();
    user->initFirstEnterUserData();
    user->setUserCoin(player.coins);
    // Exactly the recorded best, even below one the folder already holds: the game passes
    // the best score or not by it, which changes what it plays.
    ConfigureReader::getInstance()->setIntForKey(player.bestScore, UserDataManager::KEY_MAX_INTEGRAL);
    user->buySkillByIndex(player.skill);
    if (!player.shootGuidePending) user->setGuideShootedBrick();
    if (!player.skillGuidePending) user->setGuideUsedSkill();
    Constant::sType = player.skill;
    Constant::BASE_LEVEL = player.previousLevelBase;
    // Game start reads the record afresh.
    UserDataManager::destory();
}

// Keeps the replay's address, not a copy, so the replay must outlive its playing. Touches of
// frames already past are skipped, because runFrame takes only entries equal to the current frame
// and an older one would block the rest.
void GameSession::play(const Replay& replay) {
    playing_ = &replay;
    nextTouch_ = 0;
    while (nextTouch_ < replay.touches.size() && replay.touches[nextTouch_].frame < frame()) ++nextTouch_;
    // Version 1 replays stop here: they supply touches only, and the frames keep the clock's fixed
    // step.
    if (replay.version < 2) return;
    nextHostEvent_ = 0;
    while (nextHostEvent_ < replay.hostEvents.size() && replay.hostEvents[nextHostEvent_].frame < frame())
        ++nextHostEvent_;
    steps_.emplace(replay);
    // Each next() uses up one frame's step. Attached at frame 3, the steps of frames 0, 1 and 2
    // are dropped, so the next one drawn belongs to frame 3.
    for (long skipped = 0; skipped < frame(); ++skipped) steps_->next();
    nextSeedRead_ = 0;
    nextCheckpoint_ = 0;
    nextAward_ = 0;
    while (nextAward_ < replay.awards.size() && replay.awards[nextAward_].frame < frame()) ++nextAward_;
    parted_ = -1;
    GameOverNews::setAwardsFromRecording(true);
    awardsFromRecording_ = true;
    nextAdvertsRead_ = 0;
    if (!replay.advertsReads.empty()) {
        // What the phone's screens read, read for read.
        GameOverNews::setAdvertsCanShowAnswer(this);
        advertsFromRecording_ = true;
    } else if (!replay.awards.empty()) {
        // A recording that did not note the reads: a game continued for the advert was offered
        // it, so the host could show adverts then.
        ConfigureReader::getInstance()->adsCanShow = true;
    }
    setSeedReadAnswer(this);
    probe_ = std::make_unique<FrameProbe>([this](long, float) { compareCheckpoints(gameFrame()); });
}

// Returning false leaves value unset by the recording. The cursor moves only when both kind and
// frame agree: with a SHOT at frame 120 next, a shot read at 120 gets its value, while one at 121
// is passed to part.
bool GameSession::answerSeedRead(SeedRead read, int64_t& value) {
    if (read == SeedRead::LAUNCH || playing_ == nullptr) return false;
    // The frame in the recorder's terms: a read before a frame runs (a touch's) belongs to it.
    const long now = gameFrame();
    const std::vector<ReplaySeedRead>& reads = playing_->seedReads;
    // The deal that starts the game is the replay's start clock.
    if (read == SeedRead::DEAL && now == 0) return false;
    ReplaySeedRead::Kind kind = ReplaySeedRead::SHOT;
    if (read == SeedRead::DEAL) kind = ReplaySeedRead::DEAL;
    else if (read == SeedRead::GAME_OVER) kind = ReplaySeedRead::GAME_OVER;
    if (nextSeedRead_ >= reads.size() || reads[nextSeedRead_].kind != kind || reads[nextSeedRead_].frame != now) {
        part(now);
        return false;
    }
    value = reads[nextSeedRead_++].value;
    return true;
}

// Several reads in one frame take successive entries, so their order within the frame matters too.
bool GameSession::answerAdvertsCanShow(bool& canShow) {
    if (playing_ == nullptr) return false;
    const long now = gameFrame();
    const std::vector<ReplayAdvertsRead>& reads = playing_->advertsReads;
    if (nextAdvertsRead_ >= reads.size() || reads[nextAdvertsRead_].frame != now) {
        part(now);
        return false;
    }
    canShow = reads[nextAdvertsRead_++].canShow;
    return true;
}

void GameSession::compareCheckpoints(long probed) {
    const std::vector<ReplayCheckpoint>& checkpoints = playing_->checkpoints;
    // The test is <= so that overdue entries are used up as well. With checkpoints at 60 and 120
    // and no look at frame 60, the look at 120 reports 60 as parted and then compares 120.
    while (nextCheckpoint_ < checkpoints.size() && checkpoints[nextCheckpoint_].frame <= probed) {
        const ReplayCheckpoint& due = checkpoints[nextCheckpoint_++];
        // A checkpoint this game never stopped at (its Director paused there) parted there.
        if (due.frame < probed) {
            part(due.frame);
            continue;
        }
        DataManager* grid = GameState::get().find<DataManager>(GameSlot::GAME_GRID);
        // A missing grid counts as a mismatch; the score is compared besides the grid's hash.
        if (grid == nullptr || hashGameState(*grid) != due.stateHash ||
            ScoreManager::getInstance()->getScore() != due.score)
            part(due.frame);
    }
}

void GameSession::touch(ReplayTouch::Phase phase, const engine::Vec2& at, int finger) {
    engine::EventDispatcher* touches = engine::Director::getInstance()->getEventDispatcher();
    switch (phase) {
    case ReplayTouch::BEGAN: touches->dispatchTouchBegan(finger, at); break;
    case ReplayTouch::MOVED: touches->dispatchTouchMoved(finger, at); break;
    case ReplayTouch::ENDED: touches->dispatchTouchEnded(finger, at); break;
    case ReplayTouch::CANCELLED: touches->dispatchTouchCancelled(finger, at); break;
    }
}

// The clock moves between the two events, so whatever reads it on return sees the time away. An
// absence of 30 seconds adds 30 to the clock but no frame.
void GameSession::stayInBackground(double seconds) {
    // A finger down when the app leaves never reports its end: the phone cancels it.
    engine::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    deliverHostEvent(HostEvent::BACKGROUND);
    clock_->runAhead(seconds);
    deliverHostEvent(HostEvent::FOREGROUND);
}

// A version 2 replay dictates each frame's length; otherwise the clock's fixed step is used.
void GameSession::step() {
    if (steps_) step(steps_->next());
    else runFrame(false, clock_->frameSeconds());
}

void GameSession::step(float seconds) { runFrame(true, seconds); }

// Input goes in before the clock moves, so a clock read made while handling a touch sees the time
// before this frame's step. The bot acts after the recorded input and therefore sees its effects.
void GameSession::runFrame(bool uneven, float seconds) {
    if (playing_ != nullptr) {
        while (nextTouch_ < playing_->touches.size() && playing_->touches[nextTouch_].frame == frame()) {
            const ReplayTouch& due = playing_->touches[nextTouch_++];
            touch(due.phase, engine::Vec2(due.x, due.y), due.finger);
        }
    }
    deliverDueHostEvents();
    awardDueContinues();
    if (bot_ != nullptr) bot_->act(*this);
    // The overload with seconds turns the clock to summing for good, so fixed-step frames use the
    // plain one and keep their time free of accumulated rounding.
    if (uneven) clock_->advanceFrame(seconds);
    else clock_->advanceFrame();
    engine::Director::getInstance()->mainLoop(seconds);
}

// Background and foreground events are only delivered here; unlike stayInBackground, the clock is
// not moved.
void GameSession::deliverDueHostEvents() {
    if (playing_ == nullptr) return;
    const std::vector<ReplayHostEvent>& events = playing_->hostEvents;
    while (nextHostEvent_ < events.size() && events[nextHostEvent_].frame == frame()) {
        switch (events[nextHostEvent_++].kind) {
        case ReplayHostEvent::BACK_KEY: deliverHostEvent(HostEvent::BACK_KEY); break;
        case ReplayHostEvent::PAUSE_KEY: deliverHostEvent(HostEvent::PAUSE_KEY); break;
        case ReplayHostEvent::BACKGROUND: deliverHostEvent(HostEvent::BACKGROUND); break;
        case ReplayHostEvent::FOREGROUND: deliverHostEvent(HostEvent::FOREGROUND); break;
        }
    }
}

void GameSession::awardDueContinues() {
    if (playing_ == nullptr) return;
    const std::vector<ReplayAward>& awards = playing_->awards;
    while (nextAward_ < awards.size() && awards[nextAward_].frame == frame()) {
        // Moved on before the attempt, so an award that finds no game-over screen, or is refused
        // by it, is reported once and not tried again.
        ++nextAward_;
        GameOverLayer* screen = GameOverLayer::findOn(GameScene::getCurrent());
        if (screen == nullptr || !screen->takeAdvertContinue()) part(frame());
    }
}

// Returns the frames run, 0 if the game was already lost. A loss during the 300th step gives 300;
// a result equal to maxFrames does not tell whether the game was lost, so ask isLost.
long GameSession::runUntilLost(long maxFrames) {
    long ran = 0;
    while (ran < maxFrames && !isLost()) {
        step();
        ++ran;
    }
    return ran;
}

// No current game scene means not lost, so GameRecording hands on a game whose scene has gone as
// left rather than lost.
bool GameSession::isLost() {
    GameScene* scene = GameScene::getCurrent();
    return scene != nullptr && scene->getGameLayer() != nullptr && scene->getGameLayer()->isGameOver();
}
