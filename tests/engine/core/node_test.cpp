/*
 * Tests the scene graph node: its transforms, drawing order, cascaded opacity and colour, child
 * lookup, stage hooks and lifetime. Positions are checked by mapping points between node, parent
 * and world space. JournalNode appends its hooks, draws and destruction to a shared journal, which
 * turns a question of order into a comparison of string lists. Nodes come from create()
 * autoreleased, so one that is neither added to a parent nor retained lives until the pool is next
 * cleared.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/core/Node.h"
#include "support/AssertionLines.h"

namespace {

using engine::AffineTransform;
using engine::Color3B;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using enginetest::EngineTest;

// Records its stage hooks and draws into a shared journal.
class JournalNode : public Node {
public:
    // The journal and label are set once the node exists, so nothing is recorded before that. A
    // null journal turns recording off.
    static JournalNode* create(std::vector<std::string>* journal, const std::string& label) {
        JournalNode* node = engine::createAutoreleased<JournalNode>();
        node->journal_ = journal;
        node->label_ = label;
        return node;
    }
    void onEnter() override {
        // Noted before the base call, which passes the hook on to the children; that is why a
        // parent's entry precedes its child's. The other hooks keep the same order.
        note("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }
    void draw(engine::Renderer*, const AffineTransform& nodeToWorld) override {
        // Keeps the transform that visit() passed down and the opacity in force at that moment, so
        // a test can inspect the last draw afterwards.
        lastDrawTransform = nodeToWorld;
        lastDrawOpacity = getDisplayedOpacity();
        note("draw");
    }
    ~JournalNode() override { note("destroyed"); }

    AffineTransform lastDrawTransform;
    uint8_t lastDrawOpacity = 0;

private:
    void note(const std::string& what) {
        if (journal_) journal_->push_back(label_ + ":" + what);
    }
    std::vector<std::string>* journal_ = nullptr;
    std::string label_;
};

// Uses an absolute tolerance because the sine and cosine of a quarter turn are not exact in
// floats.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class NodeTest : public EngineTest {
protected:
    // A member, so that it outlives the nodes freed when the fixture resets the engine.
    std::vector<std::string> journal;
};

TEST_F(NodeTest, TransformsPlaceTheAnchorAtThePositionAndRotateClockwise) {
    struct Case {
        const char* what;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        bool ignoreAnchor;
        Vec2 localPoint;
        Vec2 parentPoint;
    };
    // A 100 x 50 node at (200, 300).
    const Case cases[] = {
        {"anchor at the lower left", {0, 0}, 1, 1, 0, false, {0, 0}, {200, 300}},
        {"anchor in the middle", {0.5f, 0.5f}, 1, 1, 0, false, {50, 25}, {200, 300}},
        {"middle anchor, corner", {0.5f, 0.5f}, 1, 1, 0, false, {0, 0}, {150, 275}},
        {"scaled around the anchor", {0.5f, 0.5f}, 2, 3, 0, false, {100, 50}, {300, 375}},
        {"a quarter turn clockwise", {0, 0}, 1, 1, 90, false, {10, 0}, {200, 290}},
        {"anchor ignored for position", {0.5f, 0.5f}, 1, 1, 0, true, {0, 0}, {200, 300}},
        {"ignored anchor still centres scaling", {0.5f, 0.5f}, 2, 2, 0, true, {50, 25}, {250, 325}},
    };
    // A point is measured from the anchor, scaled, turned, then moved. For the scaled case: (100,
    // 50) - (50, 25) = (50, 25), times (2, 3) is (100, 75), plus (200, 300) is (300, 375).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        node->setContentSize(Size(100, 50));
        node->setPosition(200, 300);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        // With this set, the position places the unscaled lower left corner, while scaling still
        // pivots on the anchor: the middle stays at (200 + 50, 300 + 25) = (250, 325).
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        expectNear(node->getNodeToParentTransform().apply(c.localPoint), c.parentPoint);
    }
}

TEST_F(NodeTest, WorldConversionsGoThroughEveryAncestorAndBack) {
    Node* root = Node::create();
    Node* parent = Node::create();
    Node* child = Node::create();
    root->addChild(parent);
    parent->addChild(child);
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    parent->setRotation(90);
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);

    // The child's anchor sits at parent (10, 0): scaled to (20, 0), turned clockwise to
    // (0, -20), moved to (100, 80).
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), Vec2(100, 80));
    // Without AR, points are measured from the lower left corner, so (5, 5), the middle of the 10
    // x 10 child, is the same spot as the anchor-relative origin.
    expectNear(child->convertToWorldSpace(Vec2(5, 5)), Vec2(100, 80));
    expectNear(child->convertToNodeSpace(Vec2(100, 80)), Vec2(5, 5));
    expectNear(child->convertToNodeSpaceAR(Vec2(100, 80)), Vec2::ZERO);
    const Vec2 somewhere(37, -12);
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace(somewhere)), somewhere);
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpaceAndCoversARotatedNode) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 300);
    const Rect plain = node->getBoundingBox();
    EXPECT_FLOAT_EQ(plain.getMinX(), 150);
    EXPECT_FLOAT_EQ(plain.getMinY(), 275);
    EXPECT_FLOAT_EQ(plain.size.width, 100);

    node->setRotation(90);
    node->setScale(0.5f);
    const Rect turned = node->getBoundingBox();
    // Halved to 50 x 25, then a quarter turn swaps the sides to 25 x 50. The centre stays at (200,
    // 300) because the anchor is in the middle.
    EXPECT_NEAR(turned.size.width, 25, 1e-3f);
    EXPECT_NEAR(turned.size.height, 50, 1e-3f);
    EXPECT_NEAR(turned.getMidX(), 200, 1e-3f);
    EXPECT_NEAR(turned.getMidY(), 300, 1e-3f);
}

TEST_F(NodeTest, LayersAndScenesIgnoreTheAnchorUnlessTold) {
    engine::Layer* layer = engine::Layer::create();
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getContentSize(), Size(540, 960));
    layer->setPosition(10, 20);
    expectNear(layer->getBoundingBox().origin, Vec2(10, 20));
    // Now the layer's middle anchor counts, shifting the box by half of 540 x 960, that is by
    // (270, 480).
    layer->setIgnoreAnchorPointForPosition(false);
    expectNear(layer->getBoundingBox().origin, Vec2(10 - 270, 20 - 480));

    engine::LayerColor* color = engine::LayerColor::create(engine::Color4B(10, 20, 30, 40), 100, 60);
    EXPECT_EQ(color->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(color->getOpacity(), 40);
    EXPECT_EQ(color->getContentSize(), Size(100, 60));
}

TEST_F(NodeTest, VisitDrawsByZThenArrivalAndSkipsHiddenBranches) {
    JournalNode* parent = JournalNode::create(&journal, "parent");
    parent->addChild(JournalNode::create(&journal, "z1-first"), 1);
    parent->addChild(JournalNode::create(&journal, "below"), -1);
    parent->addChild(JournalNode::create(&journal, "z1-second"), 1);
    JournalNode* top = JournalNode::create(&journal, "top");
    parent->addChild(top, 0);
    // Changing z after the child was added must sort it again: at 0 it would draw before both z1
    // nodes, at 5 it draws last.
    top->setLocalZOrder(5);
    JournalNode* hidden = JournalNode::create(&journal, "hidden");
    hidden->addChild(JournalNode::create(&journal, "under-hidden"));
    hidden->setVisible(false);
    parent->addChild(hidden, 0);

    // The null renderer does no harm here, as JournalNode::draw() ignores it.
    parent->visit(nullptr, AffineTransform::IDENTITY, false);
    // A negative z draws before the parent's own draw, the other children after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"below:draw", "parent:draw", "z1-first:draw",
                                                 "z1-second:draw", "top:draw"}));
}

TEST_F(NodeTest, VisitHandsDrawTheWorldTransformAndCascadedOpacity) {
    Node* parent = Node::create();
    JournalNode* child = JournalNode::create(nullptr, "child");
    parent->addChild(child);
    parent->setPosition(100, 0);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setPosition(5, 6);
    child->setOpacity(128);

    parent->visit(nullptr, AffineTransform::IDENTITY, false);
    expectNear(child->lastDrawTransform.apply(Vec2::ZERO), Vec2(105, 6));
    // 128 * 128 / 255 is 64.25, stored as 64.
    EXPECT_EQ(child->lastDrawOpacity, 64);

    // A move of the parent after a visit reaches the child's next draw.
    parent->setPosition(200, 0);
    parent->visit(nullptr, AffineTransform::IDENTITY, false);
    expectNear(child->lastDrawTransform.apply(Vec2::ZERO), Vec2(205, 6));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    leaf->setOpacity(200);
    leaf->setColor(Color3B(255, 128, 0));

    root->setOpacity(51);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 200) << "nothing cascades by default";

    root->setCascadeOpacityEnabled(true);
    // The flag controls what a node hands to its own children, so root's opacity needs it on both
    // root and middle to reach leaf: 200 * 51 / 255 = 40.
    middle->setCascadeOpacityEnabled(true);
    EXPECT_EQ(middle->getDisplayedOpacity(), 255 * 51 / 255);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 200 * 51 / 255);

    middle->setCascadeColorEnabled(true);
    middle->setColor(Color3B(128, 255, 255));
    // Each channel is leaf times middle over 255: 255 * 128 / 255 = 128, 128 * 255 / 255 = 128,
    // and 0 stays 0.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 128, 0));

    // A child leaving the tree shows its own values again.
    leaf->removeFromParent();
    EXPECT_EQ(leaf->getDisplayedOpacity(), 200);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(255, 128, 0));
    middle->setCascadeOpacityEnabled(false);
    // Middle's own flag affects its children; its displayed 51 comes from root's flag, which is
    // still on.
    EXPECT_EQ(middle->getDisplayedOpacity(), 51);
}

TEST_F(NodeTest, ChildrenAreFoundByTagAndNameAndRemovedByThem) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    Node* named = Node::create();
    parent->addChild(tagged, 3, 100);
    parent->addChild(named, 0, std::string("panel"));
    EXPECT_EQ(parent->getChildByTag(100), tagged);
    EXPECT_EQ(tagged->getLocalZOrder(), 3);
    EXPECT_EQ(parent->getChildByName("panel"), named);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(named->getParent(), parent);

    parent->removeChildByTag(100);
    EXPECT_EQ(parent->getChildByTag(100), nullptr);
    // The removed node can still be read because the pool holds the reference from create().
    EXPECT_EQ(tagged->getParent(), nullptr);
    parent->removeChildByName("panel");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, AChildWithAParentIsNotAddedTwice) {
    testsupport::ExpectAssertionLines expectedAssertion;
    engine::ScopedLogCapture log;
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // This call trips an assertion, which is logged, and leaves the tree as it was: the child
    // keeps its first parent.
    second->addChild(child);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("Assert failed"));
}

TEST_F(NodeTest, StageHooksRunInOrderAsNodesJoinAndLeaveARunningScene) {
    engine::Scene* scene = runScene();
    JournalNode* parent = JournalNode::create(&journal, "parent");
    // Added while parent is off stage, so no hook runs yet; the child enters together with parent
    // on the next line.
    parent->addChild(JournalNode::create(&journal, "child"));
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    // Each hook passes through the whole subtree before the next one starts, parent first.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent:enter", "child:enter", "parent:finish",
                                                 "child:finish"}));
    journal.clear();
    parent->removeFromParent();
    EXPECT_FALSE(parent->isRunning());
    // Leaving makes three passes in the same way. No "destroyed" entry follows, since the pool has
    // not been drained yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent:exitStart", "child:exitStart",
                                                 "parent:exit", "child:exit", "parent:cleanup",
                                                 "child:cleanup"}));
}

TEST_F(NodeTest, ARemovedNodeLivesUntilTheEndOfTheFrame) {
    engine::Scene* scene = runScene();
    JournalNode* node = JournalNode::create(&journal, "node");
    scene->addChild(node);
    // This frame drains the reference from create(), leaving the scene's. Removal must therefore
    // put off the last release, or node would be freed inside removeFromParent() and the check of
    // its parent would read a dead object.
    step(1);
    journal.clear();

    node->removeFromParent();
    EXPECT_EQ(node->getParent(), nullptr) << "still usable in the same frame";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "node:destroyed"), 0);
    step(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "node:destroyed"), 1);
}

TEST_F(NodeTest, UserObjectIsRetainedAndUserDataIsNot) {
    Node* node = Node::create();
    // Keeps node alive through the clear below; the release at the end balances it.
    node->retain();
    Node* payload = Node::create();
    node->setUserObject(payload);
    int plain = 7;
    node->setUserData(&plain);
    engine::AutoreleasePool::getInstance().clear();
    // The pool has given up its reference, so the 1 left is the node's own. The user data is a
    // plain pointer to a stack variable, handed back as it was set.
    EXPECT_EQ(payload->getReferenceCount(), 1u);
    EXPECT_EQ(node->getUserObject(), payload);
    EXPECT_EQ(node->getUserData(), &plain);
    node->release();
}

} // namespace
