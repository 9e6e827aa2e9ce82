/*
 * Drives the frame scheduler at two levels: first a bare Scheduler advanced by hand with
 * update(dt), then nodes on a running scene advanced with step(). Callbacks append to local logs
 * or bump local counters, and the tests compare these after a known number of frames, so order and
 * timing are both visible. Targets in the bare tests are addresses of ints, which act as
 * identities for pausing, replacing and unscheduling. The node tests add what depends on the
 * stage: being added, paused, or removed in the middle of an update.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Node.h"

namespace {

using engine::Node;
using engine::Scheduler;
using enginetest::EngineTest;

class SchedulerTest : public ::testing::Test {
protected:
    // Being a fixture member, the scheduler outlives the locals that the test bodies capture by
    // reference, so no update may run once a body has returned.
    Scheduler scheduler;
    // The tests pass the addresses of these ints and never read their values.
    int targets[8] = {};
};

// The timer comes last although its target has no priority: timers run after the per-frame
// updates, even after the one with priority 7. The two priority 0 entries keep the order in which
// they were scheduled.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderOfScheduling) {
    std::vector<std::string> order;
    scheduler.scheduleUpdate(&targets[0], 0, false, [&](float) { order.push_back("a0"); });
    scheduler.scheduleUpdate(&targets[1], -5, false, [&](float) { order.push_back("b-5"); });
    scheduler.scheduleUpdate(&targets[2], 0, false, [&](float) { order.push_back("c0"); });
    scheduler.scheduleUpdate(&targets[3], 7, false, [&](float) { order.push_back("d7"); });
    scheduler.schedule([&](float) { order.push_back("timer"); }, &targets[4], 0.0f, false, "t");
    scheduler.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"b-5", "a0", "c0", "d7", "timer"}));
}

// Each table row runs on its own Scheduler, so no time or timer carries over from one row to the
// next. A repeat count is the number of firings after the first, which is why 2 gives three
// firings and 0 gives one. With a delay of 0.25 s and 0.1 s frames, the firing falls on frame 3,
// the first whose elapsed time (0.3 s) reaches the delay.
TEST_F(SchedulerTest, IntervalTimersFireOnTheirDueFramesWithTheTimeSinceTheLastFiring) {
    struct Case {
        const char* what;
        float interval;
        unsigned int repeat;
        float delay;
        float frame;
        int frames;
        std::vector<int> firingFrames; // 1-based frame numbers
    };
    const Case cases[] = {
        {"every frame", 0.0f, engine::REPEAT_FOREVER, 0.0f, 0.1f, 3, {1, 2, 3}},
        {"every 0.3 s in 0.1 s frames", 0.3f, engine::REPEAT_FOREVER, 0.0f, 0.1f, 7, {3, 6}},
        {"repeat 2 means three firings", 0.1f, 2, 0.0f, 0.1f, 6, {1, 2, 3}},
        {"once after a delay", 0.0f, 0, 0.25f, 0.1f, 6, {3}},
        {"delay then interval", 0.2f, engine::REPEAT_FOREVER, 0.5f, 0.1f, 9, {5, 7, 9}},
        {"long frames fire once each", 0.01f, engine::REPEAT_FOREVER, 0.0f, 0.5f, 2, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scheduler local;
        std::vector<int> fired;
        std::vector<float> received;
        // The callback captures this counter by reference and the loop below advances the same
        // variable, so a firing records the frame it happened in.
        int frame = 0;
        local.schedule([&](float dt) { fired.push_back(frame); received.push_back(dt); },
                       &targets[0], c.interval, c.repeat, c.delay, false, "timer");
        for (frame = 1; frame <= c.frames; ++frame) local.update(c.frame);
        EXPECT_EQ(fired, c.firingFrames);
        // Each firing gets the time since the previous one (since scheduling for the first).
        int previous = 0;
        // In the row with delay 0.5 and interval 0.2, firings on frames 5, 7 and 9 must receive
        // about 0.5, 0.2 and 0.2 s. A late firing therefore reports the real elapsed time, not the
        // nominal interval: the 0.01 s timer receives 0.5 s on each long frame.
        for (size_t i = 0; i < fired.size(); ++i) {
            EXPECT_NEAR(received[i], (fired[i] - previous) * c.frame, 1e-4f);
            previous = fired[i];
        }
    }
}

// The timer holds 0.2 s when the pause begins. The five paused frames add up to 1.0 s, more than
// three intervals, so counting them would show as a firing. After resuming, one more frame brings
// the count to 0.4 s, past the 0.3 s interval.
TEST_F(SchedulerTest, PausedTargetsSkipUpdatesAndTimersWithoutCountingTime) {
    int updates = 0;
    int firings = 0;
    scheduler.scheduleUpdate(&targets[0], 0, false, [&](float) { ++updates; });
    scheduler.schedule([&](float) { ++firings; }, &targets[0], 0.3f, false, "t");
    scheduler.update(0.2f);
    scheduler.pauseTarget(&targets[0]);
    EXPECT_TRUE(scheduler.isTargetPaused(&targets[0]));
    for (int i = 0; i < 5; ++i) scheduler.update(0.2f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(firings, 0);
    scheduler.resumeTarget(&targets[0]);
    scheduler.update(0.2f);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(firings, 1) << "0.2 s before the pause and 0.2 s after make the 0.3 s interval";
}

TEST_F(SchedulerTest, ATargetNewToTheSchedulerTakesThePausedFlagAndAKnownOneKeepsItsState) {
    int firings = 0;
    scheduler.schedule([&](float) { ++firings; }, &targets[0], 0.0f, true, "first");
    scheduler.update(0.1f);
    EXPECT_EQ(firings, 0);
    scheduler.resumeTarget(&targets[0]);
    // The target is already known and running, so the paused flag given here is ignored. Both
    // timers then fire in the next frame, which makes two.
    scheduler.schedule([&](float) { ++firings; }, &targets[0], 0.0f, true, "second");
    scheduler.update(0.1f);
    EXPECT_EQ(firings, 2);
}

// Changes made inside a callback act at different times. A removal holds at once, so the second
// target is skipped in the same frame, while a new update waits for the next frame even at
// priority -100.
TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthersAndScheduleNewOnes) {
    std::vector<std::string> order;
    scheduler.scheduleUpdate(&targets[0], 0, false, [&](float) {
        order.push_back("first");
        scheduler.unscheduleUpdate(&targets[0]);
        scheduler.unscheduleUpdate(&targets[1]);
        scheduler.scheduleUpdate(&targets[2], -100, false, [&](float) { order.push_back("late"); });
    });
    scheduler.scheduleUpdate(&targets[1], 1, false, [&](float) { order.push_back("removed"); });
    scheduler.schedule([&](float) {
        order.push_back("timer");
        scheduler.unscheduleAllForTarget(&targets[3]);
    },
                       &targets[3], 0.0f, false, "t");
    scheduler.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "timer"}));
    scheduler.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "timer", "late"}));
    // What remains is the update added from inside the callback; the timer took itself out through
    // its target.
    EXPECT_EQ(scheduler.updateCount(), 1u);
    EXPECT_EQ(scheduler.timerCount(), 0u);
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesTheTimerAndAOnceTimerMayRescheduleItself) {
    int old = 0;
    int replaced = 0;
    scheduler.schedule([&](float) { ++old; }, &targets[0], 0.0f, false, "k");
    // Same target and same key, so this replaces the first timer before it has ever fired.
    scheduler.schedule([&](float) { ++replaced; }, &targets[0], 0.0f, false, "k");
    scheduler.update(0.1f);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(replaced, 1);

    int chained = 0;
    // The type is spelled out because the lambda names itself; with auto it could not refer to its
    // own variable. It captures again by reference, so the variable has to stay alive while the
    // scheduler may still call it.
    std::function<void(float)> again = [&](float) {
        if (++chained < 3) scheduler.schedule(again, &targets[1], 0.0f, 0, 0.0f, false, "once");
    };
    scheduler.schedule(again, &targets[1], 0.0f, 0, 0.0f, false, "once");
    // Five frames leave room beyond the three chained firings, so a chain that failed to stop
    // would be noticed.
    for (int i = 0; i < 5; ++i) scheduler.update(0.1f);
    EXPECT_EQ(chained, 3);
    EXPECT_FALSE(scheduler.isScheduled("once", &targets[1]));
}

TEST_F(SchedulerTest, UnscheduleAllKeepsSystemUpdates) {
    int system = 0;
    int user = 0;
    // System priority is what spares this update from unscheduleAll; the ordinary update and the
    // timer both go.
    scheduler.scheduleUpdate(&targets[0], Scheduler::PRIORITY_SYSTEM, false, [&](float) { ++system; });
    scheduler.scheduleUpdate(&targets[1], 0, false, [&](float) { ++user; });
    scheduler.schedule([&](float) { ++user; }, &targets[2], 0.0f, false, "t");
    scheduler.unscheduleAll();
    scheduler.update(0.1f);
    EXPECT_EQ(system, 1);
    EXPECT_EQ(user, 0);
}

// --- Node scheduling through the Director ---------------------------------------------------

class CountingNode : public Node {
public:
    ENGINE_CREATE_FUNC(CountingNode)
    void update(float dt) override {
        ++updates;
        total += dt;
        // The removal happens while the scheduler is still going through its updates, which is the
        // situation the second node test needs.
        if (removeSelfOnUpdate) removeFromParent();
    }
    void tick(float) { ++ticks; }
    int updates = 0;
    int ticks = 0;
    float total = 0;
    bool removeSelfOnUpdate = false;
};

class NodeSchedulingTest : public EngineTest {};

TEST_F(NodeSchedulingTest, NodeTimersRunOnlyWhileTheNodeRunsAndIsNotPaused) {
    engine::Scene* scene = runScene();
    CountingNode* node = CountingNode::create();
    // Without a parent nothing else holds the node, so this reference carries it through the first
    // two frames.
    engine::RefPtr<CountingNode> keep(node); // off stage for two frames
    // Scheduling before the node is on stage is allowed: the entries are registered but stay idle
    // until it is added to the running scene.
    node->scheduleUpdate();
    node->schedule(&CountingNode::tick, 0.0f);
    step(2);
    EXPECT_EQ(node->updates, 0) << "not on stage yet";

    scene->addChild(node);
    step(2);
    EXPECT_EQ(node->updates, 2);
    EXPECT_EQ(node->ticks, 2);

    node->pause();
    step(3);
    EXPECT_EQ(node->updates, 2);
    node->resume();
    step(1);
    EXPECT_EQ(node->updates, 3);
    EXPECT_TRUE(node->isScheduled(&CountingNode::tick));
    // The tick count is 3 by now, two frames before the pause and one after it, and the further
    // frame must not raise it.
    node->unschedule(&CountingNode::tick);
    step(1);
    EXPECT_EQ(node->ticks, 3);
}

TEST_F(NodeSchedulingTest, ANodeThatRemovesItselfInItsUpdateDoesNotStopTheOthers) {
    engine::Scene* scene = runScene();
    std::vector<CountingNode*> nodes;
    for (int i = 0; i < 3; ++i) {
        CountingNode* node = CountingNode::create();
        scene->addChild(node);
        node->scheduleUpdate();
        nodes.push_back(node);
    }
    nodes[1]->removeSelfOnUpdate = true;
    // The node leaves its parent during the first frame but its counter is read after the second,
    // so the test holds its own reference until the release at the end.
    nodes[1]->retain();
    step(1);
    step(1);
    EXPECT_EQ(nodes[0]->updates, 2);
    EXPECT_EQ(nodes[1]->updates, 1) << "cleanup stopped its update";
    EXPECT_EQ(nodes[2]->updates, 2);
    nodes[1]->release();
}

TEST_F(NodeSchedulingTest, ScheduleOnceFiresOnceAfterTheDelay) {
    engine::Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.5f, "later");
    // 29 frames of 1/60 s make about 0.483 s, just short of the delay, and two more make about
    // 0.517 s. Stopping a frame on either side keeps rounding from deciding the result.
    step(29, 1.0f / 60.0f);
    EXPECT_EQ(fired, 0);
    step(2, 1.0f / 60.0f);
    EXPECT_EQ(fired, 1);
    step(60);
    EXPECT_EQ(fired, 1);
}

} // namespace
