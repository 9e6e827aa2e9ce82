// Bot games recorded as a phone records them (uneven frame times) with the host's keys and a
// trip to the background in the middle: the pause key pauses the game and its overlay takes the
// touches, the background pauses it too while the wall clock runs on. Each verifies as it was
// played; the same game with the key or the trip edited out of its recording is refused.
#include "GameSceneFixture.h"
#include "JitteredBotGame.h"

#include "autoplay/GameBot.h"
#include "autoplay/GameSession.h"
#include "autoplay/GameStateHash.h"
#include "autoplay/Replay.h"
#include "autoplay/ReplayCheck.h"
#include "autoplay/ReplayRecorder.h"
#include "manager/ScoreManager.h"
#include "scene/HostEvents.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace scenetest {
namespace {

// Frames into the game where the player is interrupted (the bot is still playing there).
constexpr long kInterrupted = 600;
// The bot keeps its hands off the screen for a second before it (the game's tap cooldown
// is over by then, so a finger's tap there would shoot).
constexpr long kHandsOff = 60;
// How long the player stays away: the wall clock runs twenty minutes ahead of the frames.
constexpr double kAwaySeconds = 20 * 60;

class PausedGameTest : public GameSceneTest {
protected:
    using Action = std::function<void(GameSession&)>;

    struct Recorded {
        Replay replay;
        int score = 0;
        // The grid's state hash the frame after the player was interrupted, and just before the
        // game went on.
        uint64_t hashAtInterruption = 0;
        uint64_t hashBeforeResuming = 0;
    };

    // A bot game on uneven frames (between a half and twice the interval), recorded to its loss
    // or for twenty minutes, with each action done before its frame runs; the bot sits out the
    // second before the interruption.
    static Recorded recordGame(const std::map<long, Action>& actions, long resumedAt) {
        JitteredBotGame game(START_SECONDS + 0.375, FRAME, 31);
        GameSession& session = game.session();
        Recorded recorded;
        for (long ran = 0; ran < 60L * 60 * 20 && !GameSession::isLost(); ++ran) {
            if (ran == kInterrupted + 1) recorded.hashAtInterruption = hashGameState(*DataManager::getGameScenInstance());
            if (ran == resumedAt) recorded.hashBeforeResuming = hashGameState(*DataManager::getGameScenInstance());
            if (ran == kInterrupted - kHandsOff) session.setBot(nullptr);
            if (const auto due = actions.find(ran); due != actions.end()) due->second(session);
            if (ran == kInterrupted) session.setBot(&game.bot());
            session.step(game.nextStep());
        }
        recorded.replay = game.stop();
        EXPECT_GT(session.frame(), kInterrupted + 600) << "the game went on well past the interruption";
        recorded.score = ScoreManager::getInstance()->getScore();
        return recorded;
    }

    static Action hostEvent(HostEvent event) {
        return [event](GameSession&) { deliverHostEvent(event); };
    }
    // The pause overlay's resume button sits in the middle of the screen.
    static Action touchMiddle(ReplayTouch::Phase phase) {
        return [phase](GameSession& session) {
            const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
            session.touch(phase, engine::Vec2(visible.width / 2, visible.height / 2));
        };
    }

    // The recording without the host events of `kind` at `frame`, or with them moved to `movedTo`.
    static Replay withHostEvent(const Replay& replay, ReplayHostEvent::Kind kind, long frame, long movedTo = -1) {
        Replay edited = replay;
        edited.hostEvents.clear();
        for (ReplayHostEvent event : replay.hostEvents) {
            if (event.kind == kind && event.frame == frame) {
                if (movedTo < 0) continue;
                event.frame = movedTo;
            }
            edited.hostEvents.push_back(event);
        }
        return edited;
    }

    struct Edit {
        const char* what;
        Replay replay;
        const char* reason;
        long partedFrom;
        long partedTo;
    };

    void checkTripAway(bool inTheFramesQueue);

    static void expectVerdicts(const std::vector<Edit>& edits, int score) {
        ReplayChecker checker(GAME_TEST_RESOURCES_DIR);
        engine::ScopedLogCapture quiet;
        for (const Edit& edit : edits) {
            const ReplayVerdict verdict = checker.check(writeReplay(edit.replay), ReplayClaim{1, score});
            EXPECT_EQ(verdict.verified, std::string(edit.reason).empty()) << edit.what;
            EXPECT_EQ(verdict.reason, edit.reason) << edit.what << " (" << verdict.detail << ")";
            EXPECT_GE(verdict.partedFrame, edit.partedFrom) << edit.what;
            EXPECT_LE(verdict.partedFrame, edit.partedTo) << edit.what;
            if (verdict.verified) {
                EXPECT_EQ(verdict.score, score) << edit.what;
            }
        }
    }
};

TEST_F(PausedGameTest, AGamePausedAndResumedWithTheKeysVerifiesAndWithoutItsPauseIsRefused) {
    constexpr long kResumed = kInterrupted + 150;
    // The phone's back key pauses; the desktop's pause key resumes; the bot taps on meanwhile.
    const Recorded game = recordGame({{kInterrupted, hostEvent(HostEvent::BACK_KEY)}, {kResumed, hostEvent(HostEvent::PAUSE_KEY)}},
                                     kResumed);
    EXPECT_EQ(game.hashAtInterruption, game.hashBeforeResuming) << "the paused game stood still";
    const std::vector<ReplayHostEvent>& events = game.replay.hostEvents;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].frame, kInterrupted);
    EXPECT_EQ(events[0].kind, ReplayHostEvent::BACK_KEY);
    EXPECT_EQ(events[1].frame, kResumed);
    EXPECT_EQ(events[1].kind, ReplayHostEvent::PAUSE_KEY);

    const long every = ReplayRecorder::CHECK_EVERY;
    const std::vector<Edit> edits = {
        {"as played", game.replay, "", -1, -1},
        // Never paused: the bot's taps under the overlay become shots; the resume key pauses.
        {"the pause removed", withHostEvent(game.replay, ReplayHostEvent::BACK_KEY, kInterrupted), "state differs",
         kInterrupted, kInterrupted + every},
        {"the resume removed", withHostEvent(game.replay, ReplayHostEvent::PAUSE_KEY, kResumed), "state differs", kResumed,
         kResumed + every},
        // A second more of play before the pause shows where the game's timers next fire.
        {"the pause a second later", withHostEvent(game.replay, ReplayHostEvent::BACK_KEY, kInterrupted, kInterrupted + 60),
         "state differs", kInterrupted, game.replay.frames},
    };
    TearDown();
    SetUp();
    expectVerdicts(edits, game.score);
}

// The player leaves with a finger on the grid (the phone cancels the touch, which shoots
// nothing), stays away twenty minutes and resumes with a tap on the overlay. The trip comes
// between two frames (the desktop's window), or, as the phone's lifecycle does from its UI
// thread, in the queue of the frame after its updates: then it belongs before the next frame.
void PausedGameTest::checkTripAway(bool inTheFramesQueue) {
    constexpr long kResumed = kInterrupted + 90;
    const Action leave = [inTheFramesQueue](GameSession& session) {
        touchMiddle(ReplayTouch::BEGAN)(session);
        if (inTheFramesQueue) {
            engine::Director::getInstance()->performFunctionInMainThread(
                [&session] { session.stayInBackground(kAwaySeconds); });
        } else {
            session.stayInBackground(kAwaySeconds);
        }
    };
    const Recorded game = recordGame(
        {{kInterrupted, leave}, {kResumed, touchMiddle(ReplayTouch::BEGAN)}, {kResumed + 1, touchMiddle(ReplayTouch::ENDED)}},
        kResumed);
    EXPECT_EQ(game.hashAtInterruption, game.hashBeforeResuming) << "the game came back paused";
    const Replay& replay = game.replay;
    const auto cancelled = std::find_if(replay.touches.begin(), replay.touches.end(),
                                        [](const ReplayTouch& touch) { return touch.phase == ReplayTouch::CANCELLED; });
    ASSERT_NE(cancelled, replay.touches.end());
    EXPECT_EQ(cancelled->frame, kInterrupted);
    // Played back as a finger's end instead, the touch shoots.
    Replay endedNotCancelled = replay;
    for (ReplayTouch& touch : endedNotCancelled.touches) {
        if (touch.phase == ReplayTouch::CANCELLED) touch.phase = ReplayTouch::ENDED;
    }
    const long away = inTheFramesQueue ? kInterrupted + 1 : kInterrupted;
    ASSERT_EQ(replay.hostEvents.size(), 2u);
    EXPECT_EQ(replay.hostEvents[0].kind, ReplayHostEvent::BACKGROUND);
    EXPECT_EQ(replay.hostEvents[1].kind, ReplayHostEvent::FOREGROUND);
    EXPECT_EQ(replay.hostEvents[0].frame, away);
    EXPECT_EQ(replay.hostEvents[1].frame, away);
    // The shots after the trip read a clock twenty minutes ahead of the frames.
    size_t firstAfter = 0;
    while (firstAfter < replay.seedReads.size() && replay.seedReads[firstAfter].frame < kInterrupted) ++firstAfter;
    ASSERT_LT(firstAfter + 2, replay.seedReads.size());
    ASSERT_GT(firstAfter, 0u);
    const ReplaySeedRead& before = replay.seedReads[firstAfter - 1];
    const ReplaySeedRead& after = replay.seedReads[firstAfter];
    ASSERT_EQ(after.kind, ReplaySeedRead::SHOT);
    EXPECT_GT(after.value - before.value, static_cast<int64_t>(kAwaySeconds * 1000));

    // A later shot read three seconds later than the clock gave (a forger choosing its colour).
    Replay delayed = replay;
    const size_t delayedRead = firstAfter + (replay.seedReads.size() - firstAfter) / 2;
    for (size_t i = delayedRead; i < delayed.seedReads.size(); ++i)
        delayed.seedReads[i].value += delayed.seedReads[i].kind == ReplaySeedRead::SHOT ? 3000 : 3;
    // The same delay before the trip, which the trip does not explain.
    Replay delayedBefore = replay;
    for (ReplaySeedRead& read : delayedBefore.seedReads)
        read.value += read.kind == ReplaySeedRead::SHOT ? 3000 : 3;
    const long delayedFrame = replay.seedReads[delayedRead].frame;
    const std::vector<Edit> edits = {
        {"as played", replay, "", -1, -1},
        {"the cancelled touch ended", endedNotCancelled, "state differs", kInterrupted,
         kInterrupted + ReplayRecorder::CHECK_EVERY},
        {"the trip removed",
         withHostEvent(withHostEvent(replay, ReplayHostEvent::BACKGROUND, away), ReplayHostEvent::FOREGROUND, away),
         "clock differs", after.frame, after.frame},
        {"a later shot delayed", delayed, "clock differs", delayedFrame, delayedFrame},
        {"every shot delayed", delayedBefore, "clock differs", replay.seedReads[0].frame, replay.seedReads[0].frame},
        {"only the background removed", withHostEvent(replay, ReplayHostEvent::BACKGROUND, away), "clock differs",
         after.frame, after.frame},
        // The clock is explained, the game is not: it paused half a second late (which shows
        // where the game's timers next fire).
        {"the trip half a second later",
         withHostEvent(withHostEvent(replay, ReplayHostEvent::BACKGROUND, away, away + 30),
                       ReplayHostEvent::FOREGROUND, away, away + 30),
         "state differs", kInterrupted, replay.frames},
    };
    TearDown();
    SetUp();
    expectVerdicts(edits, game.score);
}

// Two fingers at once while the bot sits out: the first lands on one column, a second lands
// on another, the first lifts (a shot) and the second lifts well after. The recording keeps
// the fingers apart, so the game plays back as it was played; told as one finger, the
// second's landing would take the first away and the first's lift would end the second.
TEST_F(PausedGameTest, ASecondFingerWhileTheFirstIsDownIsReplayedAsAFingerOfItsOwn) {
    const auto finger = [](ReplayTouch::Phase phase, float across, int id) -> Action {
        return [phase, across, id](GameSession& session) {
            const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
            // Low on the screen, where the bot's taps shoot into a column.
            session.touch(phase, engine::Vec2(visible.width * across, 200.0f), id);
        };
    };
    constexpr long kFirst = kInterrupted - kHandsOff + 2;
    const Recorded game = recordGame({{kFirst, finger(ReplayTouch::BEGAN, 0.2f, 0)},
                                      {kFirst + 3, finger(ReplayTouch::BEGAN, 0.7f, 1)},
                                      {kFirst + 6, finger(ReplayTouch::ENDED, 0.2f, 0)},
                                      {kFirst + 50, finger(ReplayTouch::ENDED, 0.7f, 1)}},
                                     -1);
    const auto second = std::find_if(game.replay.touches.begin(), game.replay.touches.end(),
                                     [](const ReplayTouch& touch) { return touch.finger == 1; });
    ASSERT_NE(second, game.replay.touches.end()) << "the second finger is in the recording";
    EXPECT_NE(writeReplay(game.replay).find(" 1\n"), std::string::npos);
    Replay parsed;
    std::string error;
    ASSERT_TRUE(parseReplay(writeReplay(game.replay), parsed, &error)) << error;
    EXPECT_EQ(writeReplay(parsed), writeReplay(game.replay)) << "the fingers read back as written";

    Replay oneFinger = game.replay;
    for (ReplayTouch& touch : oneFinger.touches) touch.finger = 0;
    const std::vector<Edit> edits = {
        {"as played", game.replay, "", -1, -1},
        {"told as one finger", oneFinger, "state differs", kFirst, game.replay.frames},
    };
    TearDown();
    SetUp();
    expectVerdicts(edits, game.score);
}

TEST_F(PausedGameTest, AGameBackFromALongTripToTheBackgroundVerifiesAndWithoutTheTripIsRefused) {
    checkTripAway(false);
}

TEST_F(PausedGameTest, ATripToTheBackgroundToldInTheFramesQueueVerifiesAsThePhoneTellsIt) {
    checkTripAway(true);
}

} // namespace
} // namespace scenetest
