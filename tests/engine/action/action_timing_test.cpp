// Timed actions over stepped frames: state at the start, midway and the end, reverse and
// clone, easing curves, pausing with the node, stopping.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "support/AssertionLines.h"

namespace {

using namespace engine;
using enginetest::EngineTest;

using ActionTimingTest = enginetest::NodeOnStageTest;

// One table row: prepare puts a fresh node into its starting state, make builds a new action on
// each call, and read picks the single property to compare. The last three numbers are what read
// must give at 0 s, 0.5 s and 1 s.
struct TimedCase {
    const char* what;
    std::function<void(Node*)> prepare;
    std::function<FiniteTimeAction*()> make; // an action of 1 s
    std::function<float(const Node*)> read;
    float atStart, midway, atEnd;
};

TEST_F(ActionTimingTest, EachActionIsUnchangedAtTheStartHalfwayMidwayAndAtItsEndAtTheEnd) {
    auto x = [](const Node* n) { return n->getPositionX(); };
    auto scaleX = [](const Node* n) { return n->getScaleX(); };
    auto scaleY = [](const Node* n) { return n->getScaleY(); };
    auto rotation = [](const Node* n) { return n->getRotation(); };
    // The cast gives opacity the same float return as the other readers, so one table and one
    // EXPECT_NEAR serve all the properties.
    auto opacity = [](const Node* n) { return static_cast<float>(n->getOpacity()); };
    auto none = [](Node*) {};
    // Midway values follow from the curve at t = 0.5. EaseIn with rate 2 gives 0.5^2 = 0.25, so 25
    // of 100; EaseOut gives 0.5^(1/2) = 0.7071; EaseSineIn gives 1 - cos(45 degrees) = 0.2929.
    // RotateTo from 350 to 10 adds 20 degrees and stays unwrapped, hence 360 and 370. FadeOut
    // expects 127.5 rounded up to 128. The Repeat row has finished two of its four rounds, 2 * 10
    // = 20.
    const TimedCase cases[] = {
        {"MoveTo", [](Node* n) { n->setPosition(100, 0); }, [] { return MoveTo::create(1, Vec2(300, 0)); }, x, 100, 200, 300},
        {"MoveBy", [](Node* n) { n->setPosition(100, 0); }, [] { return MoveBy::create(1, Vec2(-50, 0)); }, x, 100, 75, 50},
        {"ScaleTo", none, [] { return ScaleTo::create(1, 3.0f); }, scaleX, 1, 2, 3},
        {"ScaleTo x and y", none, [] { return ScaleTo::create(1, 1.0f, 0.0f); }, scaleY, 1, 0.5f, 0},
        {"ScaleBy", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(1, 1.5f); }, scaleX, 2, 2.5f, 3},
        {"RotateBy, three turns", none, [] { return RotateBy::create(1, 1080); }, rotation, 0, 540, 1080},
        {"RotateTo the short way", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(1, 10); }, rotation, 350, 360, 370},
        {"FadeTo", none, [] { return FadeTo::create(1, 55); }, opacity, 255, 155, 55},
        {"FadeOut", none, [] { return FadeOut::create(1); }, opacity, 255, 128, 0},
        {"FadeIn from what the node shows", [](Node* n) { n->setOpacity(55); }, [] { return FadeIn::create(1); }, opacity, 55, 155, 255},
        {"DelayTime changes nothing", [](Node* n) { n->setPosition(7, 0); }, [] { return DelayTime::create(1); }, x, 7, 7, 7},
        {"EaseIn rate 2", none, [] { return EaseIn::create(MoveBy::create(1, Vec2(100, 0)), 2); }, x, 0, 25, 100},
        {"EaseOut rate 2", none, [] { return EaseOut::create(MoveBy::create(1, Vec2(100, 0)), 2); }, x, 0, 70.7107f, 100},
        {"EaseInOut rate 3", none, [] { return EaseInOut::create(MoveBy::create(1, Vec2(100, 0)), 3); }, x, 0, 50, 100},
        {"EaseBackIn pulls back first", none, [] { return EaseBackIn::create(MoveBy::create(1, Vec2(100, 0))); }, x, 0, -8.7698f, 100},
        {"EaseBackOut overshoots", none, [] { return EaseBackOut::create(MoveBy::create(1, Vec2(100, 0))); }, x, 0, 108.7698f, 100},
        {"EaseBackInOut", none, [] { return EaseBackInOut::create(MoveBy::create(1, Vec2(100, 0))); }, x, 0, 50, 100},
        {"EaseSineIn", none, [] { return EaseSineIn::create(MoveBy::create(1, Vec2(100, 0))); }, x, 0, 29.2893f, 100},
        {"EaseSineOut", none, [] { return EaseSineOut::create(MoveBy::create(1, Vec2(100, 0))); }, x, 0, 70.7107f, 100},
        {"EaseSineInOut", none, [] { return EaseSineInOut::create(MoveBy::create(1, Vec2(100, 0))); }, x, 0, 50, 100},
        {"Sequence of two moves", none, [] { return Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(10, 0)), nullptr); }, x, 0, 100, 110},
        {"Spawn of move and fade", none, [] { return Spawn::create(MoveBy::create(1, Vec2(40, 0)), FadeOut::create(0.5f), nullptr); }, x, 0, 20, 40},
        {"Repeat of a move", none, [] { return Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 4); }, x, 0, 20, 40},
    };
    // Each row gets its own node and removes it at the end, so no scale, opacity or running action
    // carries over into the next row.
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(c.what);
        Node* target = Node::create();
        scene->addChild(target);
        c.prepare(target);
        // The order matters: prepare comes first because the relative rows count from what it set,
        // such as 100 - 50 = 50 for MoveBy. The read that follows happens before any frame, so
        // starting an action must not move the node by itself.
        target->runAction(c.make());
        EXPECT_NEAR(c.read(target), c.atStart, 1e-3f) << "at t = 0";
        // 0.25 has an exact binary form, so two frames add up to exactly 0.5 and four to exactly
        // 1, and the last frame is sure to finish the action.
        step(2, 0.25f);
        EXPECT_NEAR(c.read(target), c.midway, 1e-2f) << "at t = 0.5";
        // A Sequence, Spawn or Repeat counts as one running action, whatever it holds. In the
        // Spawn row the fade is already over here, yet the whole still runs.
        EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
        step(2, 0.25f);
        EXPECT_NEAR(c.read(target), c.atEnd, 1e-3f) << "at t = 1";
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u) << "done and dropped";
        target->removeFromParent();
    }
}

TEST_F(ActionTimingTest, AnActionEndsExactlyOnItsTargetWhateverTheFrameLength) {
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(0.5f, Vec2(123, 45)));
    // Without a limit on progress, 0.7 s of a 0.5 s move would be a factor of 1.4 and put x at
    // 172.2 instead of 123.
    step(7, 0.1f); // overshoots the duration by 0.2 s
    EXPECT_EQ(node->getPosition(), Vec2(123, 45));
}

TEST_F(ActionTimingTest, ReverseUndoesAndCloneRepeatsOnAnotherNode) {
    node->setPosition(10, 10);
    node->setRotation(30);
    auto* move = MoveBy::create(0.5f, Vec2(90, -10));
    RefPtr<MoveBy> keepMove(move); // cloned after the frames below
    // All three parts last 0.5 s, so forward and reverse legs take two frames of 0.25 s each and
    // both checks fall on the end of a leg.
    auto* both = Spawn::create(move, RotateBy::create(0.5f, 45), ScaleBy::create(0.5f, 2.0f), nullptr);
    node->runAction(Sequence::create(both, both->reverse(), nullptr));
    step(2, 0.25f);
    // End of the forward leg: (10, 10) + (90, -10) = (100, 0).
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    step(2, 0.25f);
    // The reverse leg subtracts what the first one added and scales by the inverse of 2. These
    // results come from float arithmetic, hence the small tolerance.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-4f);
    EXPECT_NEAR(node->getRotation(), 30, 1e-4f);
    EXPECT_NEAR(node->getScale(), 1, 1e-4f);

    Node* other = Node::create();
    scene->addChild(other);
    // The source action has already run on another node. The clone must start from where its own
    // node stands, (0, 0), and carry over none of the earlier progress.
    other->runAction(move->clone());
    step(2, 0.25f);
    EXPECT_EQ(other->getPosition(), Vec2(90, -10));
}

TEST_F(ActionTimingTest, ActionsWithoutAReverseSayNoAndCompositesOfThemFail) {
    // Both helpers must exist before the calls below, since a failed assertion is expected among
    // them and its log line is checked at the end.
    testsupport::ExpectAssertionLines expectedAssertion;
    ScopedLogCapture log;
    EXPECT_EQ(MoveTo::create(1, Vec2(1, 1))->reverse(), nullptr);
    // One member without a reverse is enough to make the reverse of the whole sequence null; a
    // partly reversed sequence is not returned.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), MoveTo::create(1, Vec2()), nullptr)->reverse(), nullptr);
    // A null typed as an action yields no sequence at all, not a sequence of the delay alone.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_TRUE(log.contains("Assert failed"));
}

TEST_F(ActionTimingTest, ActionsPauseAndResumeWithTheirNodeAndWaitForItToEnter) {
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    step(1, 0.25f);
    node->pause();
    // These four frames last a full second, enough to finish the move had it been running. After
    // resume, one frame leads from 25 to 50, so paused time is not caught up.
    step(4, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    node->resume();
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);

    Node* offStage = Node::create();
    // While the node has no parent, this reference keeps it alive across the frames.
    RefPtr<Node> keep(offStage);
    offStage->runAction(MoveBy::create(1, Vec2(100, 0)));
    step(2, 0.25f);
    EXPECT_FLOAT_EQ(offStage->getPositionX(), 0);
    // Time starts to count here: the 0.5 s spent off stage is lost, so the next frame gives 25 and
    // not 75.
    scene->addChild(offStage);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(offStage->getPositionX(), 25);

    // A node paused while it has no action keeps new actions paused too.
    Node* idle = Node::create();
    scene->addChild(idle);
    idle->pause();
    idle->runAction(MoveBy::create(1, Vec2(100, 0)));
    step(2, 0.25f);
    EXPECT_FLOAT_EQ(idle->getPositionX(), 0);
}

TEST_F(ActionTimingTest, TagsFindAndStopActions) {
    Action* slow = node->runAction(MoveBy::create(1, Vec2(100, 0)));
    // runAction hands back the action it started, so the tag can be set afterwards, before the
    // first frame.
    slow->setTag(7);
    Action* spin = node->runAction(RotateBy::create(1, 90));
    spin->setTag(8);
    EXPECT_EQ(node->getActionByTag(7), slow);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The move was stopped before any frame, so x stays 0, while the rotation goes on to 90 * 0.5
    // = 45.
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    EXPECT_FLOAT_EQ(node->getRotation(), 45);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, BlinkForeverBlinksAndStoppingItRestoresVisibility) {
    // 10 blinks a second: hidden for the first half of each 0.1 s, shown for the second.
    // Frames of 0.035 s land at 0.035, 0.07, 0.105, 0.14, 0.175, 0.21, 0.245, 0.28.
    node->runAction(RepeatForever::create(Blink::create(1, 10)));
    std::vector<bool> seen;
    for (int i = 0; i < 8; ++i) {
        step(1, 0.035f);
        seen.push_back(node->isVisible());
    }
    // The position within each 0.1 s decides: 0.07 lies in the second half and is shown, 0.105 and
    // 0.14 lie 0.005 and 0.04 into the second blink and are hidden. No frame lands on a multiple
    // of 0.05, where rounding could tip the result.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false, true, false, false, true}));
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTimingTest, RepeatForeverCarriesTheTimeOfALongFrameIntoTheNextRound) {
    node->runAction(RepeatForever::create(MoveBy::create(1, Vec2(10, 0))));
    step(1, 2.5f);
    // One frame of 2.5 s covers two full rounds and half of the third: 10 + 10 + 5 = 25. The next
    // 0.5 s completes the third round at 30.
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
    step(1, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// A custom timed action as the game writes them: jitters the node around where it started and
// puts it back when it stops.
class Jitter : public ActionInterval {
public:
    static Jitter* create(float duration, float strength) {
        return createAutoreleased<Jitter>(duration, strength);
    }
    bool init(float duration, float strength) {
        strength_ = strength;
        return initWithDuration(duration);
    }
    // The origin is taken at the start and not at creation, so the action returns the node to
    // wherever it stood when the shake began.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        origin_ = target->getPosition();
    }
    void update(float) override {
        // Progress is ignored; each call flips the sign, beginning with plus. From (5, 5) with
        // strength 10 the first frame gives (15, -5). Offsets are added to origin_ and not to the
        // current position, so they never build up.
        const float offset = (flip_ = !flip_) ? strength_ : -strength_;
        target_->setPosition(origin_ + Vec2(offset, -offset));
    }
    void stop() override {
        ++stops;
        // The node is put back while target_ is still in use, before the base class ends the
        // action.
        target_->setPosition(origin_);
        ActionInterval::stop();
    }
    Jitter* clone() const override { return create(duration_, strength_); }
    // A shake ends where it began, so its reverse is simply another one with the same settings.
    // Like a clone, it starts with its own origin, sign and stop count.
    Jitter* reverse() const override { return create(duration_, strength_); }
    int stops = 0;

private:
    float strength_ = 0;
    bool flip_ = false;
    Vec2 origin_;
};

TEST_F(ActionTimingTest, CustomActionsGetStopOnceWhetherTheyEndOrAreStoppedEarly) {
    node->setPosition(5, 5);
    Jitter* finished = Jitter::create(0.2f, 10);
    // Keeps the action alive after the node drops it, so that its stop count can still be read.
    RefPtr<Jitter> keepFinished(finished);
    node->runAction(finished);
    step(1, 0.1f);
    EXPECT_NE(node->getPosition(), Vec2(5, 5));
    // This frame reaches the full 0.2 s: the last jitter is undone by stop within the same step,
    // which is why the position is exact again.
    step(1, 0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_EQ(finished->stops, 1);

    Jitter* stopped = Jitter::create(1.0f, 10);
    RefPtr<Jitter> keepStopped(stopped);
    node->runAction(stopped);
    step(1, 0.1f);
    // Only 0.1 s of 1 s has passed, so the cleanup here has to come from stopping and not from
    // finishing.
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), Vec2(5, 5)) << "a stopped shake leaves the node where it started";
    EXPECT_EQ(stopped->stops, 1);
}

} // namespace
