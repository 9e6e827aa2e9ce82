// Layouts: every designer file loads and holds the widgets the screens look up by name, of the
// kinds they use them as, where the screens expect them; every picture a layout names exists.

#include "AssetNames.h"
#include "AtlasReader.h"

#include "engine/base/FileUtils.h"
#include "engine/ui/LayoutDescription.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using engine::WidgetDescription;
using engine::WidgetKind;

// These tests read the layout descriptions without building nodes, so SetUp needs only the search
// paths and no sprite-frame cache.
class LayoutsTest : public ::testing::Test {
protected:
    void SetUp() override { assettest::useGeneratedResources(); }
};

// One row of the lookup table: the widget name must be found in the layout, below the given
// ancestor if there is one, and have this kind.
struct Expected {
    const char* layout;
    const char* widget;
    WidgetKind kind;
    const char* inside; // an ancestor the widget must be found under; null: anywhere
};

// Every ancestor named in a row has a row of its own, so nesting is checked link by link:
// "ctneedCoin" in "coinBtn", and "coinBtn" in "continuePanel". "Image_coin" is listed twice on
// purpose, once for the whole tree and once under "buyBtn". When a widget is moved or renamed in a
// layout, change the rows that name it as ancestor as well.
const Expected kExpected[] = {
    {"WelcomeLayer.csb", "logo", WidgetKind::ImageView, nullptr},
    {"WelcomeLayer.csb", "skillBtn", WidgetKind::Button, nullptr},
    {"WelcomeLayer.csb", "startBtn", WidgetKind::Button, nullptr},
    {"WelcomeLayer.csb", "rankBtn", WidgetKind::Button, nullptr},
    {"WelcomeLayer.csb", "musicBtn", WidgetKind::Button, nullptr},
    {"WelcomeLayer.csb", "notice", WidgetKind::Sprite, "skillBtn"},
    {"GameOverLayer.csb", "continuePanel", WidgetKind::Panel, nullptr},
    {"GameOverLayer.csb", "videoBtn", WidgetKind::Button, "continuePanel"},
    {"GameOverLayer.csb", "coinBtn", WidgetKind::Button, "continuePanel"},
    {"GameOverLayer.csb", "ctneedCoin", WidgetKind::Text, "coinBtn"},
    {"GameOverLayer.csb", "countdown", WidgetKind::Text, "continuePanel"},
    {"GameOverLayer.csb", "resultPanel", WidgetKind::Panel, nullptr},
    {"GameOverLayer.csb", "restart", WidgetKind::Button, "resultPanel"},
    {"GameOverLayer.csb", "home", WidgetKind::Button, "resultPanel"},
    {"GameOverLayer.csb", "bar_panel", WidgetKind::Panel, "resultPanel"},
    {"GameOverLayer.csb", "Image_score", WidgetKind::ImageView, "bar_panel"},
    {"GameOverLayer.csb", "best", WidgetKind::Text, "Image_score"},
    {"GameOverLayer.csb", "score", WidgetKind::Text, "Image_score"},
    {"GameOverLayer.csb", "Image_double_bg", WidgetKind::ImageView, "bar_panel"},
    {"GameOverLayer.csb", "Image_ads", WidgetKind::ImageView, "Image_double_bg"},
    {"GameOverLayer.csb", "double", WidgetKind::Text, "Image_double_bg"},
    {"GameOverLayer.csb", "extrcoin", WidgetKind::ImageView, "Image_double_bg"},
    {"GameOverLayer.csb", "doubleBtn", WidgetKind::Button, "Image_double_bg"},
    {"GameOverLayer.csb", "Image_award_bg", WidgetKind::ImageView, "bar_panel"},
    {"GameOverLayer.csb", "Image_award", WidgetKind::ImageView, "Image_award_bg"},
    {"GameOverLayer.csb", "Text_need_coin", WidgetKind::Text, "Image_award_bg"},
    {"GameOverLayer.csb", "awardBtn", WidgetKind::Button, "Image_award_bg"},
    {"GameOverLayer.csb", "Image_reward_coin", WidgetKind::ImageView, "bar_panel"},
    {"BuySkillLayer.csb", "home", WidgetKind::Button, nullptr},
    {"BuySkillLayer.csb", "buyBtn", WidgetKind::Button, nullptr},
    {"BuySkillLayer.csb", "startBtn", WidgetKind::Button, nullptr},
    {"BuySkillLayer.csb", "Image_coin", WidgetKind::ImageView, nullptr},
    {"BuySkillLayer.csb", "Image_coin", WidgetKind::ImageView, "buyBtn"},
    {"ChooseLoginWayLayer.csb", "facebookBtn", WidgetKind::Button, nullptr},
    {"ChooseLoginWayLayer.csb", "guestBtn", WidgetKind::Button, nullptr},
    {"ChooseLoginWayLayer.csb", "bg", WidgetKind::ImageView, nullptr},
    {"InputNameLayer.csb", "loginBtn", WidgetKind::Button, nullptr},
    {"InputNameLayer.csb", "Image_name_bg", WidgetKind::ImageView, nullptr},
    {"InputNameLayer.csb", "nameTextField", WidgetKind::TextField, "Image_name_bg"},
    {"InputNameLayer.csb", "randomNameBtn", WidgetKind::Button, nullptr},
    {"InputNameLayer.csb", "Image_blue_bg", WidgetKind::ImageView, nullptr},
    {"InputNameLayer.csb", "Image_gray_bg", WidgetKind::ImageView, nullptr},
    {"InputNameLayer.csb", "Text_tip", WidgetKind::Text, nullptr},
    {"RankLayer.csb", "rank_list", WidgetKind::ListView, nullptr},
    {"RankLayer.csb", "item", WidgetKind::Panel, nullptr},
    {"RankLayer.csb", "item_myself", WidgetKind::Panel, nullptr},
    {"RankLayer.csb", "home", WidgetKind::Button, nullptr},
    {"RankLayer.csb", "login_facebook", WidgetKind::Button, nullptr},
};

TEST_F(LayoutsTest, EveryLayoutHoldsTheWidgetsTheScreensLookUp) {
    for (const auto& expected : kExpected) {
        // The assertions in this loop carry no message of their own; the trace adds the layout and
        // widget to a failure, such as "GameOverLayer.csb best".
        SCOPED_TRACE(std::string(expected.layout) + " " + expected.widget);
        // The description must outlive the lookups: scope and widget below point into its tree and
        // own nothing.
        const engine::LayoutDescription layout = engine::loadLayoutFile(expected.layout);
        ASSERT_TRUE(layout.valid);
        EXPECT_EQ(layout.size, engine::Size(540, 960));
        const WidgetDescription* scope = &layout.root;
        // Narrows the search from the whole tree to the first node with the ancestor's name. A
        // missing ancestor ends the test here, before its children are read.
        if (expected.inside != nullptr) {
            scope = layout.root.findByName(expected.inside);
            ASSERT_NE(scope, nullptr);
        }
        // This result stands for rows without an ancestor. For the others the loop below
        // overwrites it as soon as the scope has a child; the null covers a childless scope that
        // itself bears the wanted name, which must not count as being inside itself.
        const WidgetDescription* widget = expected.inside != nullptr && scope->name == expected.widget
                                              ? nullptr
                                              : scope->findByName(expected.widget);
        if (expected.inside != nullptr) {
            // Search the children only, not the scope itself.
            for (const auto& child : scope->children) {
                // Stops at the first child whose subtree holds the name, so the depth below the
                // ancestor does not matter. If none does, the last assignment leaves null and the
                // assertion after the loop fails.
                if ((widget = child.findByName(expected.widget)) != nullptr) break;
            }
        }
        ASSERT_NE(widget, nullptr);
        // Compares the kinds by name so that a failure prints readable words instead of enum
        // numbers.
        EXPECT_STREQ(engine::widgetKindName(widget->kind), engine::widgetKindName(expected.kind));
    }
}

TEST_F(LayoutsTest, RankRowsHoldTheirFieldsAndTheShopFindsItsOwnCoinIconFirst) {
    const engine::LayoutDescription rank = engine::loadLayoutFile("RankLayer.csb");
    ASSERT_TRUE(rank.valid);
    // Both row panels must offer the same five fields, each searched for within its own panel: the
    // names repeat in the two, so a search from the root could return the other row's field.
    for (const char* row : {"item", "item_myself"}) {
        const WidgetDescription* item = rank.root.findByName(row);
        ASSERT_NE(item, nullptr);
        const std::pair<const char*, WidgetKind> fields[] = {
            {"itembg", WidgetKind::ImageView}, {"Text_name", WidgetKind::Text}, {"rank_num", WidgetKind::Text}, {"Text_Score", WidgetKind::Text}, {"head_image", WidgetKind::ImageView}};
        for (const auto& [name, kind] : fields) {
            const WidgetDescription* field = item->findByName(name);
            ASSERT_NE(field, nullptr) << row << " " << name;
            EXPECT_EQ(field->kind, kind) << row << " " << name;
        }
    }
    // The shop looks up "Image_coin" in the whole tree for the coin count at the top, and inside
    // "buyBtn" for the price: the first found in the tree must be the top one.
    const engine::LayoutDescription shop = engine::loadLayoutFile("BuySkillLayer.csb");
    // A search from the root returns the first match in tree order. If the price icon came before
    // the coin count, this pointer and the one found under "buyBtn" would be the same node and the
    // inequality below would fail.
    const WidgetDescription* top = shop.root.findByName("Image_coin");
    const WidgetDescription* price = shop.root.findByName("buyBtn")->findByName("Image_coin");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(price, nullptr);
    EXPECT_NE(top, price);
    // Layouts are 960 high with y growing upwards, so a y above 800 lies in the top sixth.
    EXPECT_GT(top->position.y, 800);
}

TEST_F(LayoutsTest, TheContinueOfferCountsDownFromFive) {
    const engine::LayoutDescription layout = engine::loadLayoutFile("GameOverLayer.csb");
    const WidgetDescription* countdown = layout.root.findByName("countdown");
    ASSERT_NE(countdown, nullptr);
    // The layout's own text is what is checked, compared as a string: "05" would fail.
    EXPECT_EQ(countdown->text, "5");
    // The offer slides to the middle of the screen by its position: it is anchored at its centre.
    const WidgetDescription* panel = layout.root.findByName("continuePanel");
    // One half is exact in floating point, so comparing for equality is sound here.
    EXPECT_EQ(panel->anchor, engine::Vec2(0.5f, 0.5f));
}

// A picture name may be satisfied in two ways, as a frame of a game atlas or as a file on the
// search paths, so the atlas names are gathered first and the layouts are walked against them.
TEST_F(LayoutsTest, EveryPictureALayoutNamesExists) {
    std::set<std::string> frames;
    std::map<std::string, engine::Size> sizes;
    for (const auto& atlasName : assettest::gameAtlases()) {
        for (const auto& [name, frame] : assettest::loadAtlas(atlasName).frames) {
            frames.insert(name);
            // Keeps the untrimmed size, the one a widget shows, rather than the packed rectangle.
            // Should both atlases hold a name, the later one's size stays.
            sizes[name] = frame.sourceSize;
        }
    }
    for (const auto& file : assettest::layoutFiles()) {
        const engine::LayoutDescription layout = engine::loadLayoutFile(file);
        ASSERT_TRUE(layout.valid) << file;
        // A std::function, because the lambda has to call itself by name to go down the tree. It
        // is made inside the loop and captures by reference, so its messages name the current
        // file.
        std::function<void(const WidgetDescription&)> visit = [&](const WidgetDescription& widget) {
            for (const std::string* picture : {&widget.image, &widget.normal, &widget.pressed, &widget.disabled,
                                               &widget.backgroundImage}) {
                // An empty name means that this widget does not use that picture slot, such as the
                // pressed state of a plain image, so there is nothing to look up.
                if (picture->empty()) continue;
                // The file search runs only when no atlas holds the name.
                const bool found = frames.count(*picture) > 0 ||
                                   !engine::FileUtils::getInstance().fullPathForFilename(*picture).empty();
                EXPECT_TRUE(found) << file << " " << widget.name << ": " << *picture;
            }
            // Visits the whole subtree, so pictures of deeply nested widgets are checked as well
            // as those near the root.
            for (const auto& child : widget.children) visit(child);
        };
        visit(layout.root);
    }
    // A user's picture is centred at (36.5, 36.5) in "head_image": the row's own picture is 73 x 73.
    const engine::LayoutDescription rank = engine::loadLayoutFile("RankLayer.csb");
    for (const char* row : {"item", "item_myself"}) {
        const WidgetDescription* head = rank.root.findByName(row)->findByName("head_image");
        ASSERT_NE(head, nullptr);
        // The size comes from the atlas frames alone. Indexing the map with a name no atlas holds
        // adds a default-built size instead of throwing, so a head picture present only as a loose
        // file is compared by that default and not by its real size.
        EXPECT_EQ(sizes[head->image], engine::Size(73, 73)) << head->image;
    }
}

} // namespace
