/*
 * Drives a button with injected touches and checks the events it reports, the picture it shows and
 * whether the touch goes on to a listener behind it. The first fixture puts one button into a
 * running scene, and its listeners record into events, senders and clicks, which the tests then
 * compare. A touch that begins on the button stays with it until the lift, and a lift inside also
 * reaches the click listener. A second fixture checks how opacity passes from a panel to its
 * children and stops at an image view.
 */
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PictureNode.h"
#include "WidgetFixture.h"

#include "engine/core/EventListener.h"

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::ui::Button;
using engine::ui::TextureResType;
using engine::ui::Widget;

class ButtonTest : public widgettest::WidgetFixture {
protected:
    // The base set-up has to come first: it empties the sprite frame cache, which would drop
    // frames added earlier, and creates the scene that the button joins.
    void SetUp() override {
        WidgetFixture::SetUp();
        addFrame("btn.png", 100, 40);
        addFrame("btnp.png", 100, 40);
        button = Button::create("btn.png", "btnp.png", "", TextureResType::PLIST);
        ASSERT_NE(button, nullptr);
        button->setPosition(200, 300); // centred: covers x 150..250, y 280..320
        button->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            senders.push_back(sender);
            events.push_back(type);
        });
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        scene->addChild(button);
    }

    Button* button = nullptr;
    std::vector<Widget::TouchEventType> events;
    std::vector<engine::Ref*> senders;
    int clicks = 0;
};

using Type = Widget::TouchEventType;

TEST_F(ButtonTest, TouchesInsideMakeAClickAndShowThePressedPicture) {
    EXPECT_EQ(button->getContentSize(), engine::Size(100, 40)) << "sized by its normal picture";
    dispatcher()->dispatchTouchBegan(0, Vec2(160, 290));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    dispatcher()->dispatchTouchMoved(0, Vec2(170, 295));
    dispatcher()->dispatchTouchEnded(0, Vec2(170, 295));
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::ENDED}));
    EXPECT_EQ(senders, (std::vector<engine::Ref*>(3, button)));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
}

TEST_F(ButtonTest, LiftingOutsideCancelsWithoutAClick) {
    // The drag helper moves through the midpoint (300, 300), already right of the button's edge at
    // 250, and then to (400, 300). Both moves are still reported, because the touch began on the
    // button; the lift outside turns into CANCELED.
    drag(Vec2(200, 300), Vec2(400, 300));
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::MOVED, Type::CANCELED}));
    EXPECT_EQ(clicks, 0);
    // Starting outside claims nothing at all.
    events.clear();
    tap(Vec2(251, 300));
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, DisabledOrUntouchableButtonIgnoresTouchesAndLetsThemThrough) {
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) { ++below; return true; };
    // This listener counts a touch only when the button lets it pass: 1 after the disabled tap, 2
    // after the untouchable one, and still 2 once the button takes touches again.
    dispatcher()->addEventListenerWithFixedPriority(listener, 10);

    button->setEnabled(false);
    tap(Vec2(200, 300));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 1) << "a disabled button swallows nothing";
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    EXPECT_TRUE(button->getRendererNormal()->isGray()) << "no disabled picture: the normal one in grey";

    button->setEnabled(true);
    button->setTouchEnabled(false);
    tap(Vec2(200, 300));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(below, 2);

    button->setTouchEnabled(true);
    tap(Vec2(200, 300));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, 2) << "an enabled button swallows its touch";
}

TEST_F(ButtonTest, HiddenAncestorsAndClippingPanelsKeepTouchesAway) {
    auto* panel = engine::ui::Layout::create();
    panel->setContentSize(engine::Size(120, 300));
    panel->setPosition(100, 100); // covers x 100..220
    // The scene gives up its reference in removeFromParent, so the extra one keeps the button
    // alive until the panel holds it.
    button->retain();
    button->removeFromParent();
    panel->addChild(button);
    button->release();
    button->setPosition(100, 200); // world centre (200, 300) as before
    scene->addChild(panel);

    // The button's own visible flag is not changed, so the hit test has to look at the ancestors
    // as well.
    panel->setVisible(false);
    tap(Vec2(200, 300));
    EXPECT_EQ(clicks, 0);
    panel->setVisible(true);

    panel->setClippingEnabled(true);
    tap(Vec2(240, 300)); // on the button, outside the panel
    EXPECT_EQ(clicks, 0);
    tap(Vec2(200, 300));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AButtonScaledToNothingCannotBeHit) {
    // Pop-ups start at scale 0 and grow; until then nothing of them can be touched, not even
    // where the untransformed button would lie.
    button->setPosition(0, 0);
    button->setScale(0.0f);
    // Around the centre (0, 0) the full-size button would reach from (-50, -20) to (50, 20), so
    // this tap is on its corner. The next one is on the very point that the button has shrunk to.
    tap(Vec2(50, 20));
    tap(Vec2(0, 0));
    EXPECT_TRUE(events.empty());
    button->setScale(1.0f);
    tap(Vec2(10, 10));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, CallbackMayRemoveTheButton) {
    // This replaces the click listener from the fixture: if both ran, one tap would count 2. The
    // button leaves the scene while its own touch is still being handled.
    button->addClickEventListener([this](engine::Ref*) {
        ++clicks;
        button->removeFromParent();
    });
    tap(Vec2(200, 300));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    step(); // the autorelease pool frees it
    // The button pointer dangles by now, so the second tap works with coordinates alone.
    tap(Vec2(200, 300));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, GivenSizeStretchesEveryPictureAndCloneKeepsTheLook) {
    button->setScale9Enabled(true);
    button->setContentSize(engine::Size(300, 80));
    EXPECT_EQ(button->getRendererNormal()->getContentSize(), engine::Size(300, 80));
    // Both pictures are 100 by 40, so a fall back to the picture's size would show in the next
    // check.
    button->loadTextureNormal("btnp.png", TextureResType::PLIST);
    EXPECT_EQ(button->getContentSize(), engine::Size(300, 80)) << "a given size survives a new picture";

    button->setName("ok");
    auto* copy = dynamic_cast<Button*>(button->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "ok");
    EXPECT_EQ(copy->getContentSize(), engine::Size(300, 80));
    EXPECT_EQ(copy->getRendererNormal()->getFrame(), button->getRendererNormal()->getFrame());
    EXPECT_TRUE(copy->isScale9Enabled());
    copy->setPosition(200, 600);
    scene->addChild(copy);
    // The original covers y 260 to 340, so a tap at y 600 can reach just the copy.
    tap(Vec2(200, 600));
    EXPECT_EQ(clicks, 1) << "the clone shares the callbacks";
    ASSERT_FALSE(senders.empty());
    EXPECT_EQ(senders.back(), copy) << "with itself as the sender";
}

} // namespace

namespace {

class OpacityTest : public widgettest::WidgetFixture {};

// The rank board fades whole rows in, and hides a row's default head by making its image view
// transparent while the downloaded picture on it stays visible.
TEST_F(OpacityTest, PanelsFadeTheirChildrenButATransparentImageKeepsWhatLiesOnIt) {
    addFrame("head.png", 73, 73);
    auto* row = engine::ui::Layout::create();
    auto* head = engine::ui::ImageView::create("head.png", TextureResType::PLIST);
    auto* picture = engine::Node::create();
    head->addChild(picture);
    row->addChild(head);
    scene->addChild(row);

    // The head has been given no opacity of its own yet, so the 100 has to come down from the row
    // and on to the node that draws the picture.
    row->setOpacity(100);
    EXPECT_EQ(head->getDisplayedOpacity(), 100);
    EXPECT_EQ(head->getRenderer()->getRenderer()->getDisplayedOpacity(), 100);

    row->setOpacity(255);
    // Unlike the panel, the image view applies its opacity to its own picture and does not hand it
    // to added children.
    head->setOpacity(0);
    EXPECT_EQ(head->getRenderer()->getRenderer()->getDisplayedOpacity(), 0) << "its own picture vanishes";
    EXPECT_EQ(picture->getDisplayedOpacity(), 255) << "what lies on it stays";
}

} // namespace
