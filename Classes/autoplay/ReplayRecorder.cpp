/*
 * Builds a replay by hooking itself into the running game: touches, clock reads and host events
 * come in through listeners, while a frame probe reports each step it sees. start() clears the old
 * replay and fixes frame 0, and each entry is stamped with its distance from that frame before it
 * is appended to its list in replay_. The probe's look extends the runs of steps and takes
 * periodic checkpoints of the state hash. stop() unhooks everything, then settles the length and
 * the end state. A list that reaches its cap goes through giveUp(), which ends the recording early
 * without an end state, except for checkpoints, which simply stop being added.
 */
#include "autoplay/ReplayRecorder.h"

#include "autoplay/GameStateHash.h"
#include "data/Constant.h"
#include "data/SkillBaseData.h"
#include "manager/DataManager.h"
#include "manager/GameState.h"
#include "manager/ScoreManager.h"
#include "manager/UserDataManager.h"
#include "table/TablesHash.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"

#include <algorithm>
#include <climits>

namespace {
// Asked before every other listener.
constexpr int kRecorderPriority = INT_MIN + 1;

// The state of the game being played; the recorder never makes a grid that is not there.
bool gameStateNow(uint64_t& hash, int& score) {
    DataManager* grid = GameState::get().find<DataManager>(GameSlot::GAME_GRID);
    // On false both outputs are left untouched, so callers must test the result before using them.
    if (grid == nullptr) return false;
    hash = hashGameState(*grid);
    score = ScoreManager::getInstance()->getScore();
    return true;
}

} // namespace

ReplayPlayerSetup readPlayerRecord() {
    UserDataManager* user = UserDataManager::getInstance();
    ReplayPlayerSetup player;
    player.coins = user->getUserCoin();
    player.bestScore = user->getUserMaxIntegral();
    // A skill outside the valid range becomes 1; the -1 held before a choice is recorded as 1.
    player.skill = Constant::sType >= SkillBaseData::FIRST_SKILL && Constant::sType <= SkillBaseData::SKILL_COUNT
                       ? Constant::sType
                       : 1;
    player.shootGuidePending = user->isGuideShootBrick();
    player.skillGuidePending = user->isGuideUseSkill();
    // Copied as it stands, so it is the previous game's base only while the new game has not yet
    // chosen its own.
    player.previousLevelBase = Constant::BASE_LEVEL;
    return player;
}

// The listeners and the probe hold `this`, so they must be unhooked before the object goes.
ReplayRecorder::~ReplayRecorder() { stop(); }

long ReplayRecorder::currentFrame() const {
    return static_cast<long>(engine::Director::getInstance()->getTotalFrames() - startFrame_);
}

void ReplayRecorder::start(const ReplayPlayerSetup& player, double startSeconds, float frameSeconds) {
    // Ends a recording still running, so nothing is registered twice; its replay is then discarded
    // by the reset below.
    stop();
    replay_ = Replay();
    replay_.version = Replay::VERSION;
    replay_.gameVersion = GAME_VERSION_NAME;
    replay_.tablesHash = CT::playTablesHash();
    replay_.player = player;
    replay_.startSeconds = startSeconds;
    replay_.frameSeconds = frameSeconds;
    steppedFrames_ = 0;
    lookedFrame_ = -1;
    provable_ = true;
    engine::Director* director = engine::Director::getInstance();
    // Must be set before the listeners are added, because their callbacks stamp entries through
    // currentFrame(). If the Director stands at 1000 here, an entry made at 1250 gets frame 250.
    startFrame_ = director->getTotalFrames();
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // Claims every touch to hear its end, but never swallows it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        record(ReplayTouch::BEGAN, touch->getLocation().x, touch->getLocation().y, touch->getId());
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        record(ReplayTouch::MOVED, touch->getLocation().x, touch->getLocation().y, touch->getId());
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        record(ReplayTouch::ENDED, touch->getLocation().x, touch->getLocation().y, touch->getId());
    };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) {
        record(ReplayTouch::CANCELLED, touch->getLocation().x, touch->getLocation().y, touch->getId());
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, kRecorderPriority);
    listener_ = listener;
    addSeedReadListener(this);
    addHostEventListener(this);
    probe_ = std::make_unique<FrameProbe>([this](long frame, float dt) { lookAtFrame(frame, dt); });
    // Comes last because stop(), called by giveUp(), returns at once while listener_ is null;
    // checked any earlier, the hooks added afterwards would stay on.
    if (replay_.tablesHash.empty()) giveUp("the tables cannot be read");
}

void ReplayRecorder::stop() {
    // listener_ doubles as the recording flag, so a second stop() does nothing and cannot
    // overwrite the end already noted.
    if (listener_ == nullptr) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    removeSeedReadListener(this);
    removeHostEventListener(this);
    // Only stopped: this may run inside the probe's own look (a cap passed); the next start
    // or the destructor lets it go.
    if (probe_ != nullptr) probe_->stop();
    // After giveUp() the length it set is kept and no end state is written.
    if (!provable_) return;
    const long ran = currentFrame();
    // Touches and host events come before their frame: the recording runs to its end.
    const long lastTouch = replay_.touches.empty() ? 0 : replay_.touches.back().frame + 1;
    const long lastHostEvent = replay_.hostEvents.empty() ? 0 : replay_.hostEvents.back().frame + 1;
    // A touch stamped 500 when 500 frames have run makes the length 501, so the frame that takes
    // the touch is still played.
    replay_.frames = std::max({ran, lastTouch, lastHostEvent});
    // The game ended at this frame's look: what the frame read before it (the result panel's
    // read of the advert's availability, in the action that brought it) is never played again.
    while (!replay_.advertsReads.empty() && replay_.advertsReads.back().frame >= replay_.frames)
        replay_.advertsReads.pop_back();
    // Fills the frames the probe did not see with the last known step. Repeating that step only
    // lengthens the last run, so no new run can meet the cap here.
    addSteps(replay_.frames, replay_.steps.empty() ? replay_.frameSeconds : replay_.steps.back().seconds);
    ReplayFinal& final = replay_.final;
    final.present = gameStateNow(final.stateHash, final.score);
    if (final.present) {
        final.level = DataManager::getGameScenInstance()->getCurrLevel();
        final.coins = ScoreManager::getInstance()->getCoin();
    }
}

void ReplayRecorder::stopBeforeThisFrame() {
    if (listener_ == nullptr) return;
    // Entries are appended in frame order, so trimming from the back is enough: with now at 800,
    // those at 800 or later go and 799 stays. This has to precede stop(), which would otherwise
    // stretch the length to cover a dropped touch.
    const long now = currentFrame();
    while (!replay_.touches.empty() && replay_.touches.back().frame >= now) replay_.touches.pop_back();
    while (!replay_.seedReads.empty() && replay_.seedReads.back().frame >= now) replay_.seedReads.pop_back();
    while (!replay_.awards.empty() && replay_.awards.back().frame >= now) replay_.awards.pop_back();
    while (!replay_.advertsReads.empty() && replay_.advertsReads.back().frame >= now) replay_.advertsReads.pop_back();
    while (!replay_.hostEvents.empty() && replay_.hostEvents.back().frame >= now) replay_.hostEvents.pop_back();
    stop();
}

void ReplayRecorder::giveUp(const char* why) {
    if (!provable_) return;
    // Cleared before stop() so that it skips the ending, and so that a later call returns without
    // a second log line.
    provable_ = false;
    engine::log("replay: the game is not recorded further (%s); it cannot be proven", why);
    replay_.frames = steppedFrames_;
    stop();
}

void ReplayRecorder::addSteps(long frame, float seconds) {
    // Frames already covered are ignored, so overlapping calls never count a frame twice.
    if (frame <= steppedFrames_) return;
    const long count = frame - steppedFrames_;
    // Equal steps are packed into runs by exact comparison: 300 frames of one step make a single
    // run, one slower frame opens a second, and going back to the first step opens a third.
    if (!replay_.steps.empty() && replay_.steps.back().seconds == seconds) {
        replay_.steps.back().frames += count;
    } else {
        if (replay_.steps.size() >= ReplayLimits::MAX_STEP_RUNS) return giveUp("too many different frame times");
        replay_.steps.push_back(ReplayStepRun{count, seconds});
    }
    steppedFrames_ = frame;
}

void ReplayRecorder::lookAtFrame(long frame, float dt) {
    if (frame >= ReplayLimits::MAX_FRAMES) return giveUp("too many frames");
    lookedFrame_ = frame;
    // Frames the Director ran paused take this frame's step: they ran no update.
    addSteps(frame, dt);
    // With 10 frames stepped and a look at frame 13, the call above adds frames 10 to 12 and this
    // one adds 13, leaving steppedFrames_ at 14.
    addSteps(frame + 1, dt);
    // addSteps() may just have given up, hence the first test. Checkpoints fall on frames 0, 300,
    // 600 and so on; past their cap the recording continues without new ones.
    if (!provable_ || frame % CHECK_EVERY != 0 || replay_.checkpoints.size() >= ReplayLimits::MAX_CHECKPOINTS) return;
    ReplayCheckpoint checkpoint;
    checkpoint.frame = frame;
    if (gameStateNow(checkpoint.stateHash, checkpoint.score)) replay_.checkpoints.push_back(checkpoint);
}

void ReplayRecorder::seedRead(SeedRead read, int64_t value, double) {
    ReplaySeedRead noted;
    noted.frame = currentFrame();
    noted.value = value;
    switch (read) {
    case SeedRead::LAUNCH: return;
    // The deal that started the game is its start clock.
    case SeedRead::DEAL:
        // A deal at a later frame is kept as a read of its own.
        if (noted.frame == 0) return;
        noted.kind = ReplaySeedRead::DEAL;
        break;
    case SeedRead::GAME_OVER: noted.kind = ReplaySeedRead::GAME_OVER; break;
    case SeedRead::SHOT: noted.kind = ReplaySeedRead::SHOT; break;
    }
    // Tested after the switch, so the reads ignored above never count towards the cap.
    if (replay_.seedReads.size() >= ReplayLimits::MAX_SEED_READS) return giveUp("too many shots");
    replay_.seedReads.push_back(noted);
}

void ReplayRecorder::noteAward(ReplayAward::Kind kind) {
    // Callers outside may report at any time, unlike the listener callbacks, so an idle recorder
    // has to ignore them here.
    if (!isRecording()) return;
    if (replay_.awards.size() >= ReplayLimits::MAX_AWARDS) return giveUp("too many awards");
    ReplayAward award;
    award.frame = currentFrame();
    award.kind = kind;
    replay_.awards.push_back(award);
}

void ReplayRecorder::noteAdvertsRead(bool canShow) {
    if (!isRecording()) return;
    if (replay_.advertsReads.size() >= ReplayLimits::MAX_ADVERTS_READS) return giveUp("too many advert checks");
    replay_.advertsReads.push_back(ReplayAdvertsRead{currentFrame(), canShow});
}

void ReplayRecorder::hostEvent(HostEvent event) {
    if (replay_.hostEvents.size() >= ReplayLimits::MAX_HOST_EVENTS) return giveUp("too many keys and trips away");
    ReplayHostEvent noted;
    noted.frame = currentFrame();
    // Told after this frame's updates (the phone's background and foreground come from its UI
    // thread and run in the frame's queue): the game takes it before the next frame, as a
    // replay delivers it.
    if (noted.frame == lookedFrame_) ++noted.frame;
    switch (event) {
    case HostEvent::BACK_KEY: noted.kind = ReplayHostEvent::BACK_KEY; break;
    case HostEvent::PAUSE_KEY: noted.kind = ReplayHostEvent::PAUSE_KEY; break;
    case HostEvent::BACKGROUND: noted.kind = ReplayHostEvent::BACKGROUND; break;
    case HostEvent::FOREGROUND: noted.kind = ReplayHostEvent::FOREGROUND; break;
    }
    replay_.hostEvents.push_back(noted);
}

void ReplayRecorder::record(ReplayTouch::Phase phase, float x, float y, int finger) {
    // The touch that finds the list full is not stored, so the list never exceeds its cap.
    if (replay_.touches.size() >= ReplayLimits::MAX_TOUCHES) return giveUp("too many touches");
    ReplayTouch touch;
    touch.frame = currentFrame();
    touch.phase = phase;
    touch.x = x;
    touch.y = y;
    touch.finger = finger;
    replay_.touches.push_back(touch);
}
