/*
 * Plays touches, wheel events and direct calls against a list of five 100-point rows and checks
 * the scroll offset and the world positions of the rows. The offset is 0 at the start of the
 * content and grows towards its end, so in a vertical list the rows move up as it rises. SetUp
 * builds the list afresh for each test, and the expected positions derive from its place, size and
 * margin. Motion over time, such as a fling or a spring back, needs frames run with step.
 */
#include "engine/ui/ListView.h"

#include "engine/ui/Button.h"
#include "engine/core/MouseWheel.h"
#include "WidgetFixture.h"

namespace {

using engine::Size;
using engine::Vec2;
namespace ui = engine::ui;

class ListViewTest : public widgettest::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        list = ui::ListView::create();
        // With the anchor at the lower-left corner, the position is that corner, which the
        // coordinates in the tests rely on.
        list->setAnchorPoint(Vec2::ZERO);
        list->setContentSize(Size(200, 250));
        list->setPosition(100, 100); // covers x 100..300, y 100..350
        list->setItemsMargin(10);
        scene->addChild(list);
        for (int i = 0; i < 5; ++i) {
            ui::Widget* item = ui::Layout::create();
            item->setContentSize(Size(100, 100));
            item->setName("row" + std::to_string(i));
            list->pushBackCustomItem(item);
        }
    }
    // The item's lower-left corner in world space.
    static Vec2 cornerOf(const ui::Widget* item) { return item->convertToWorldSpace(Vec2::ZERO); }

    ui::ListView* list = nullptr;
};

TEST_F(ListViewTest, StacksItemsFromTheTopCentredAcross) {
    // Five rows of 100 with 10 between them: 540 points of content in a 250-point list.
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 290.0f);
    // The list's top is y 350, so a row of 100 starts at 250 and the next at 250 - 100 - 10 = 140.
    // Across, 100 spare points in a width of 200 leave 50 on each side: x 100 + 50.
    EXPECT_EQ(cornerOf(list->getItem(0)), Vec2(150, 250)) << "first row at the top";
    EXPECT_EQ(cornerOf(list->getItem(1)), Vec2(150, 140));
    EXPECT_EQ(list->getIndex(list->getItem(3)), 3);
    EXPECT_EQ(list->getIndex(nullptr), -1);
}

TEST_F(ListViewTest, DraggingScrollsWithinTheContent) {
    drag(Vec2(200, 150), Vec2(200, 250)); // finger up: content up
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 100.0f);
    EXPECT_EQ(cornerOf(list->getItem(0)), Vec2(150, 350));
    // Each pull is 230 points: the first would take the offset from 100 to 330, past the limit of
    // 290, and the second pushes against the end.
    drag(Vec2(200, 110), Vec2(200, 340));
    drag(Vec2(200, 110), Vec2(200, 340));
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 290.0f) << "clamped at the end without bounce";
    drag(Vec2(200, 340), Vec2(200, 110));
    drag(Vec2(200, 340), Vec2(200, 110));
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.0f);
    drag(Vec2(50, 150), Vec2(50, 250)); // outside the list
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.0f);
}

TEST_F(ListViewTest, BounceLetsADragOvershootAndSpringsBack) {
    list->setBounceEnabled(true);
    dispatcher()->dispatchTouchBegan(0, Vec2(200, 300));
    // At offset 0 there is nothing above to show, so a pull of 40 downwards can move the rows only
    // by overshooting, which makes the offset negative.
    dispatcher()->dispatchTouchMoved(0, Vec2(200, 260)); // pull the top down
    EXPECT_LT(list->getScrollOffset(), 0.0f);
    dispatcher()->dispatchTouchEnded(0, Vec2(200, 260));
    step(60);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.0f);
}

TEST_F(ListViewTest, AFlungListCarriesOnSlowsDownAndStops) {
    dispatcher()->dispatchTouchBegan(0, Vec2(200, 150));
    for (int i = 1; i <= 3; ++i) {
        step(1);
        dispatcher()->dispatchTouchMoved(0, Vec2(200, 150 + 10.0f * i)); // 600 points per second
    }
    step(1);
    dispatcher()->dispatchTouchEnded(0, Vec2(200, 180));
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 30.0f);
    step(10);
    const float coasting = list->getScrollOffset();
    EXPECT_GT(coasting, 30.0f) << "the list keeps moving after the finger let go";
    step(120);
    const float stopped = list->getScrollOffset();
    EXPECT_GT(stopped, coasting);
    EXPECT_LE(stopped, list->getMaxScrollOffset());
    step(10);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), stopped) << "and comes to rest";

    // A finger held still before lifting does not fling.
    list->jumpToTop();
    dispatcher()->dispatchTouchBegan(0, Vec2(200, 150));
    step(1);
    dispatcher()->dispatchTouchMoved(0, Vec2(200, 200));
    // The still frames follow a jump of 50 points in one frame; without them the lift would come
    // right after that fast move and could count as a fling.
    step(10);
    dispatcher()->dispatchTouchEnded(0, Vec2(200, 200));
    step(30);
    EXPECT_NEAR(list->getScrollOffset(), 50.0f, 0.5f);
}

TEST_F(ListViewTest, DraggingAButtonRowScrollsTheListAndCallsThePressOff) {
    list->removeAllItems();
    addFrame("row.png", 100, 100);
    std::vector<ui::Widget::TouchEventType> events;
    int clicks = 0;
    for (int i = 0; i < 5; ++i) {
        auto* button = ui::Button::create("row.png", "", "", ui::TextureResType::PLIST);
        button->addTouchEventListener([&events](engine::Ref*, ui::Widget::TouchEventType type) { events.push_back(type); });
        button->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
        list->pushBackCustomItem(button);
    }
    // A tap that wobbles less than the slop is still a click, and the list stays put.
    dispatcher()->dispatchTouchBegan(0, Vec2(200, 300));
    dispatcher()->dispatchTouchMoved(0, Vec2(200, 305));
    dispatcher()->dispatchTouchEnded(0, Vec2(200, 305));
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.0f);

    // Drops the events of the tap, so that front() is the BEGAN of the drag.
    events.clear();
    drag(Vec2(200, 300), Vec2(200, 350)); // up by 50, starting on the first row
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 50.0f) << "the content followed the finger from where it began";
    EXPECT_EQ(clicks, 1) << "a drag is no click";
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), ui::Widget::TouchEventType::BEGAN);
    // The list takes the touch over once it turns into a drag, so the button ends on CANCELED
    // rather than a completed press, and it must lose its highlight too.
    EXPECT_EQ(events.back(), ui::Widget::TouchEventType::CANCELED);
    for (const auto* item : list->getItems()) EXPECT_FALSE(item->isHighlighted());
}

TEST_F(ListViewTest, MouseWheelOverTheListScrollsIt) {
    ui::MouseWheelEvent wheel{Vec2(200, 200), -2.0f};
    dispatcher()->dispatchCustomEvent(ui::kMouseWheelEventName, &wheel);
    // A negative wheel delta scrolls towards the end. The exact product holds only while two steps
    // fit in the 290 points of scrolling; beyond that the offset would be clamped.
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 2 * ui::ListView::kWheelStep);
    ui::MouseWheelEvent elsewhere{Vec2(20, 20), -2.0f};
    dispatcher()->dispatchCustomEvent(ui::kMouseWheelEventName, &elsewhere);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 2 * ui::ListView::kWheelStep);
}

TEST_F(ListViewTest, RemovingItemsRelaysTheRest) {
    list->jumpToBottom();
    list->removeItem(0);
    EXPECT_EQ(list->getItems().size(), 4u);
    EXPECT_EQ(list->getItem(0)->getName(), "row1");
    // Four rows make 4 * 100 + 3 * 10 = 430 points, less the 250 of the list: 180, so the old
    // offset of 290 no longer fits.
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 180.0f) << "clamped to the shorter content";
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.0f);
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
    step(); // the removed rows are freed with the frame
}

TEST_F(ListViewTest, ACloneHasCopiesOfTheItemsInTheSameOrder) {
    list->setScrollOffset(100);
    auto* copy = dynamic_cast<ui::ListView*>(list->clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getItems().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(copy->getItem(i)->getName(), "row" + std::to_string(i));
        EXPECT_NE(copy->getItem(i), list->getItem(i));
    }
    EXPECT_EQ(copy->getInnerContainer()->getChildrenCount(), 5u) << "one inner container, not two";
    EXPECT_FLOAT_EQ(copy->getItemsMargin(), 10.0f);
    EXPECT_FLOAT_EQ(copy->getScrollOffset(), 100.0f);
}

TEST_F(ListViewTest, HorizontalListsRunLeftToRight) {
    list->setDirection(ui::ListView::Direction::HORIZONTAL);
    // Sideways, the first row starts at the left edge, x 100, and the next at 100 + 100 + 10 =
    // 210. The spare 150 points of height are split, so y is 100 + 75.
    EXPECT_EQ(cornerOf(list->getItem(0)), Vec2(100, 175));
    EXPECT_EQ(cornerOf(list->getItem(1)), Vec2(210, 175));
    drag(Vec2(250, 200), Vec2(150, 200)); // finger left: content left
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 100.0f);
    EXPECT_EQ(cornerOf(list->getItem(0)), Vec2(0, 175));
}

} // namespace
