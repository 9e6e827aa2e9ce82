/*
 * Drives text fields with taps through the dispatcher, and with typed text and deletions through
 * the process-wide TextInputRouter, which passes them to the attached field. Two vectors in the
 * fixture record, in order, the events of the field and the on and off calls of the keyboard
 * switch, so a test can compare whole histories. The router outlives each test, so TearDown has to
 * detach fields and clear the switch. The last test needs no router: it covers the Text label
 * alone, with a working and a missing font.
 */
#include "engine/ui/TextField.h"

#include "engine/ui/Text.h"
#include "engine/core/TextInputRouter.h"
#include "WidgetFixture.h"

#include <algorithm>
#include <vector>

namespace {

using engine::Vec2;
namespace ui = engine::ui;
using Event = ui::TextField::EventType;

class TextFieldTest : public widgettest::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        router().setKeyboardSwitch([this](bool on) { keyboard.push_back(on); });
        field = ui::TextField::create("name", widgettest::kFont, 24);
        ASSERT_NE(field, nullptr);
        field->setContentSize(engine::Size(200, 40));
        field->setPosition(270, 200); // covers x 170..370, y 180..220
        field->addEventListener([this](engine::Ref*, Event type) { events.push_back(type); });
        scene->addChild(field);
    }
    void TearDown() override {
        // Detaching comes first, while the switch and the field's listener can still write to this
        // fixture. The switch holds this, so it must be cleared before the fixture is destroyed.
        router().detachAll();
        router().setKeyboardSwitch({});
        WidgetFixture::TearDown();
    }
    static engine::TextInputRouter& router() { return engine::TextInputRouter::getInstance(); }

    ui::TextField* field = nullptr;
    std::vector<Event> events;
    std::vector<bool> keyboard;
};

TEST_F(TextFieldTest, TapAttachesTypingEditsAndReturnDetaches) {
    ASSERT_NE(field->getVirtualRenderer(), nullptr);
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "name") << "the place-holder while empty";
    tap(Vec2(200, 200));
    EXPECT_TRUE(field->isAttachedWithIME());
    router().insertText("Bob");
    router().insertText("é"); // two bytes, one character
    // From Bobé the first deletion removes the whole é, both bytes, and the second the last b,
    // leaving Bo. The x then makes Box, and the newline detaches the field instead of being
    // stored.
    router().deleteBackward();
    router().deleteBackward();
    router().insertText("x\n");
    EXPECT_EQ(field->getString(), "Box");
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "Box");
    EXPECT_FALSE(field->isAttachedWithIME());
    // One call to insertText gives one INSERT_TEXT however many characters it brings, so Bob
    // counts once, and the newline after x adds no event but the detach.
    EXPECT_EQ(events, (std::vector<Event>{Event::ATTACH_WITH_IME, Event::INSERT_TEXT, Event::INSERT_TEXT,
                                          Event::DELETE_BACKWARD, Event::DELETE_BACKWARD, Event::INSERT_TEXT,
                                          Event::DETACH_WITH_IME}));
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
}

TEST_F(TextFieldTest, MaxLengthCountsCharactersAndCutsLongerText) {
    field->setMaxLengthEnabled(true);
    field->setMaxLength(4);
    // Five characters of two bytes each: a limit counted in bytes would leave only two of them.
    field->setString("ééééé");
    EXPECT_EQ(field->getString(), "éééé");
    EXPECT_EQ(field->getStringLength(), 4u);
    field->attachWithIME();
    router().insertText("z");
    EXPECT_EQ(field->getString(), "éééé");
    // Neither setString nor typing into a full field reports INSERT_TEXT.
    EXPECT_EQ(std::count(events.begin(), events.end(), Event::INSERT_TEXT), 0);
}

TEST_F(TextFieldTest, TapElsewhereOrAnotherFieldTakesTheKeyboardAway) {
    field->attachWithIME();
    tap(Vec2(20, 20));
    EXPECT_FALSE(field->isAttachedWithIME());

    auto* other = ui::TextField::create("other", widgettest::kFont, 24);
    scene->addChild(other);
    field->attachWithIME();
    other->attachWithIME();
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(events.back(), Event::DETACH_WITH_IME);

    field->setEnabled(false);
    EXPECT_FALSE(field->attachWithIME());
}

TEST_F(TextFieldTest, LeavingTheStageDetachesAndTheRouterForgetsAFreedField) {
    auto* other = ui::TextField::create("other", widgettest::kFont, 24);
    std::vector<Event> otherEvents;
    other->addEventListener([&otherEvents](engine::Ref*, Event type) { otherEvents.push_back(type); });
    scene->addChild(other);
    field->attachWithIME();
    field->removeFromParent();
    EXPECT_FALSE(router().isKeyboardActive());
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
    step(); // frees the field
    // Clears the attach and detach recorded so far. The field pointer dangles from here on, so the
    // rest of the test must not use it.
    events.clear();
    router().insertText("late"); // must reach neither the freed field nor a live one
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(other->getString(), "");
    EXPECT_TRUE(otherEvents.empty());
    EXPECT_FALSE(router().isKeyboardActive());
}

TEST_F(TextFieldTest, ACloneKeepsTheLookTheLimitAndTheText) {
    // These values differ from the 24 and "name" given to create, so a clone that merely starts
    // afresh can't pass. The limit of 6 leaves abc uncut.
    field->setFontSize(30);
    field->setTextHorizontalAlignment(engine::TextHAlignment::RIGHT);
    field->setPlaceHolder("your name");
    field->setMaxLengthEnabled(true);
    field->setMaxLength(6);
    field->setString("abc");
    auto* copy = dynamic_cast<ui::TextField*>(field->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getFontSize(), 30.0f);
    EXPECT_EQ(copy->getFontName(), field->getFontName());
    EXPECT_EQ(copy->getPlaceHolder(), "your name");
    EXPECT_TRUE(copy->isMaxLengthEnabled());
    EXPECT_EQ(copy->getMaxLength(), 6);
    EXPECT_EQ(copy->getString(), "abc");
    EXPECT_EQ(copy->getContentSize(), field->getContentSize());

    ui::Text* text = ui::Text::create("Hello", widgettest::kFont, 22);
    text->setTextAreaSize(engine::Size(120, 50));
    text->setTextVerticalAlignment(engine::TextVAlignment::BOTTOM);
    text->setTextColor(engine::Color4B(10, 20, 30, 255));
    auto* textCopy = dynamic_cast<ui::Text*>(text->clone());
    ASSERT_NE(textCopy, nullptr);
    EXPECT_EQ(textCopy->getString(), "Hello");
    EXPECT_EQ(textCopy->getFontSize(), 22.0f);
    EXPECT_EQ(textCopy->getTextAreaSize(), engine::Size(120, 50));
    EXPECT_EQ(textCopy->getTextVerticalAlignment(), engine::TextVAlignment::BOTTOM);
    EXPECT_EQ(textCopy->getTextColor(), engine::Color4B(10, 20, 30, 255));
}

TEST(TextWidgetTest, FitsItsTextOrWrapsInItsAreaAndSurvivesAMissingFont) {
    engine::Director::getInstance()->reset();
    ui::Text* text = ui::Text::create("Hello", widgettest::kFont, 30);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->getVirtualRenderer(), nullptr);
    const engine::Size fitted = text->getContentSize();
    EXPECT_GT(fitted.width, 30.0f);
    EXPECT_GT(fitted.height, 20.0f);
    text->setString("Hello Hello Hello Hello");
    EXPECT_GT(text->getContentSize().width, fitted.width);
    // With an area set, the widget's size is the area and no longer follows the text. The four
    // words don't fit on one line of 100 points, so they wrap.
    text->setTextAreaSize(engine::Size(100, 200));
    EXPECT_EQ(text->getContentSize(), engine::Size(100, 200));
    EXPECT_GT(text->getVirtualRenderer()->getStringNumLines(), 1);

    ui::Text* fontless = ui::Text::create("5", "fonts/none.TTF", 30);
    ASSERT_NE(fontless, nullptr);
    // Without a font there is no renderer, yet the widget is created and keeps its string itself,
    // so callers must check the renderer before using it.
    EXPECT_EQ(fontless->getVirtualRenderer(), nullptr);
    EXPECT_EQ(fontless->getString(), "5");
    fontless->setString("4");
    EXPECT_EQ(fontless->getString(), "4") << "the countdown still reads and writes its number";
    engine::Director::getInstance()->reset();
}

} // namespace
