/*
 * Checks how typed text is routed to one attached receiver at a time and when the keyboard is
 * switched on or off. The router is a shared instance, so the fixture detaches everything and
 * replaces the switch callback around each test. Receivers record what they get, and the fixture
 * records each switch call in order.
 */
#include "engine/core/TextInputRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Deletion removes one byte, which equals one character for the ASCII text used here. The empty
// check is needed because pop_back on an empty string is undefined.
struct RecordingReceiver : engine::TextInputReceiver {
    std::string text;
    int lostCount = 0;
    void insertText(std::string_view utf8) override { text.append(utf8); }
    void deleteBackward() override {
        if (!text.empty()) text.pop_back();
    }
    void didLoseKeyboard() override { ++lostCount; }
};

class TextInputRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        router().detachAll();
        router().setKeyboardSwitch([this](bool on) { switches.push_back(on); });
    }
    // The switch callback captures the fixture, so it must be cleared before the fixture is
    // destroyed.
    void TearDown() override {
        router().detachAll();
        router().setKeyboardSwitch({});
    }
    static engine::TextInputRouter& router() { return engine::TextInputRouter::getInstance(); }
    std::vector<bool> switches;
};

// Text sent with nobody attached is dropped, not kept for later. While attached the field goes
// from "ab" to "abc" and back to "ab".
TEST_F(TextInputRouterTest, RoutesTextOnlyToTheAttachedReceiverAndSwitchesTheKeyboard) {
    RecordingReceiver field;
    router().insertText("lost");
    EXPECT_TRUE(router().attach(&field));
    router().insertText("ab");
    router().insertText("c");
    router().deleteBackward();
    router().detach(&field);
    router().insertText("after");
    EXPECT_EQ(field.text, "ab");
    EXPECT_EQ(switches, (std::vector<bool>{true, false}));
    EXPECT_EQ(field.lostCount, 0) << "its own detach is not a loss";
}

TEST_F(TextInputRouterTest, SecondReceiverTakesOverWithoutTogglingTheKeyboard) {
    RecordingReceiver first;
    RecordingReceiver second;
    router().attach(&first);
    // Attaching the current receiver again changes nothing: it adds no loss and no second switch
    // call.
    router().attach(&first);
    router().attach(&second);
    router().insertText("x");
    router().detach(&first); // no longer current: ignored
    EXPECT_TRUE(router().isAttached(&second));
    EXPECT_EQ(first.lostCount, 1);
    EXPECT_EQ(second.text, "x");
    EXPECT_EQ(switches, (std::vector<bool>{true}));
    router().detachAll();
    EXPECT_EQ(second.lostCount, 1);
    EXPECT_FALSE(router().isKeyboardActive());
    EXPECT_EQ(switches, (std::vector<bool>{true, false}));
}

TEST_F(TextInputRouterTest, RefusesNullAndStartsInputWhenSwitchArrivesLate) {
    EXPECT_FALSE(router().attach(nullptr));
    router().setKeyboardSwitch({});
    RecordingReceiver field;
    router().attach(&field);
    // Input is already active when the switch arrives, so the switch is called with true at once
    // instead of waiting for the next attach.
    router().setKeyboardSwitch([this](bool on) { switches.push_back(on); });
    EXPECT_EQ(switches, (std::vector<bool>{true}));
    router().detach(&field); // before the field goes away
}

} // namespace
