// The rule that no label lies over a touchable node it does not belong to, on small node trees:
// a count running under a button breaks it; a button's own title, a label beside the button
// and a label on a pop-up window drawn over the button keep it.
#include "OverlayFixture.h"
#include "ScreenRules.h"

#include "engine/render/DefaultFont.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace overlaytest {
namespace {

class TouchableRule : public OverlayTest {
protected:
    // A layer holding a 200 x 80 button "button" centred at (270, 480).
    void SetUp() override {
        OverlayTest::SetUp();
        layer = engine::Node::create();
        button = engine::ui::Button::create();
        ASSERT_NE(button, nullptr);
        button->setContentSize(engine::Size(200, 80));
        button->setName("button");
        button->setPosition(engine::Vec2(270, 480));
        layer->addChild(button);
    }
    engine::Label* label(const std::string& text, engine::Node* parent, const engine::Vec2& position) {
        engine::Label* made = engine::Label::createWithTTF(text, engine::kDefaultFontFile, 30);
        EXPECT_NE(made, nullptr);
        made->setTextColor(engine::Color4B{0, 0, 0, 255});
        made->setPosition(position);
        parent->addChild(made, 1);
        return made;
    }
    std::vector<std::string> faults() { return screenrules::check(layer, engine::Size(540, 960)); }

    engine::Node* layer = nullptr;
    engine::ui::Button* button = nullptr;
};

TEST_F(TouchableRule, ACountRunningUnderAButtonBreaksTheRule) {
    label("+6480", layer, engine::Vec2(190, 480));
    const std::vector<std::string> found = faults();
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    EXPECT_NE(found[0].find("label \"+6480\" lies over button"), std::string::npos) << found[0];

    // Drawn under the button it breaks the rule the same: the button hides it.
    layer->removeAllChildren();
    layer->addChild(button);
    label("+6480", layer, engine::Vec2(190, 480))->setLocalZOrder(-1);
    EXPECT_EQ(faults().size(), 1u) << ::testing::PrintToString(faults());
}

TEST_F(TouchableRule, TheButtonsOwnTextALabelBesideItAndAPopUpOverItKeepTheRule) {
    label("FREE", button, engine::Vec2(100, 40));
    label("+64", layer, engine::Vec2(110, 480));
    EXPECT_TRUE(faults().empty()) << ::testing::PrintToString(faults());

    // A pop-up window drawn over the button, its message right over the button's middle (so
    // the button, under the window, is no badge of the message either).
    engine::LayerColor* window = engine::LayerColor::create(engine::Color4B{255, 255, 255, 255}, 400, 200);
    window->setPosition(engine::Vec2(70, 380));
    layer->addChild(window, 10);
    label("No Available Ads", window, engine::Vec2(200, 100));
    EXPECT_TRUE(faults().empty()) << ::testing::PrintToString(faults());
}

} // namespace
} // namespace overlaytest
