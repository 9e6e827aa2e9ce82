// The designer loader: every layout builds its node tree with every picture found, and the code's
// lookups find each widget as the class the screens cast it to.

#include "AssetNames.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Node;

// Builds real node trees, so the atlases have to be in the sprite-frame cache before a layout is
// created; each test starts with them loaded and leaves the pool and the cache empty.
class LayoutLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        assettest::useGeneratedResources();
        for (const auto& atlas : assettest::gameAtlases()) engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    }
    // Runs after the test body has returned, when its RefPtr roots are already gone. No frame loop
    // drains the autorelease pool here, so it is cleared by hand; emptying the cache makes the
    // next SetUp load the atlases anew.
    void TearDown() override {
        engine::AutoreleasePool::getInstance().clear();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    }
};

// False both when no node has the name and when the node is of another class, since dynamic_cast
// of a null pointer gives null. A class derived from T passes, just as it would in a screen's
// cast.
template <class T>
bool isA(Node* root, const char* name) {
    return dynamic_cast<T*>(engine::ui::findNodeByName(root, name)) != nullptr;
}

TEST_F(LayoutLoaderTest, EveryLayoutBuildsWithAllItsPictures) {
    for (const auto& file : assettest::layoutFiles()) {
        // The capture starts before the layout is built, to catch what the loader logs, and ends
        // with this pass, so a message counts against the file that caused it.
        engine::ScopedLogCapture log;
        engine::RefPtr<Node> root(engine::ui::LayoutLoader::createNode(file));
        ASSERT_NE(root.get(), nullptr) << file;
        EXPECT_FALSE(log.contains("not found")) << file;
        EXPECT_FALSE(log.contains("layout:")) << file;
    }
}

TEST_F(LayoutLoaderTest, LookupsFindTheClassesTheScreensUse) {
    using Check = std::function<bool(Node*, const char*)>;
    // Each check is an instance of isA with the expected class baked in, which lets rows for
    // different widget classes share one table.
    const struct {
        const char* layout;
        const char* widget;
        Check check;
    } table[] = {
        {"WelcomeLayer.csb", "logo", isA<engine::ui::ImageView>},
        {"WelcomeLayer.csb", "startBtn", isA<engine::ui::Button>},
        {"WelcomeLayer.csb", "skillBtn", isA<engine::ui::Button>},
        {"WelcomeLayer.csb", "rankBtn", isA<engine::ui::Button>},
        {"WelcomeLayer.csb", "musicBtn", isA<engine::ui::Button>},
        {"WelcomeLayer.csb", "notice", isA<engine::Sprite>},
        {"GameOverLayer.csb", "continuePanel", isA<engine::ui::Layout>},
        {"GameOverLayer.csb", "resultPanel", isA<engine::ui::Layout>},
        {"GameOverLayer.csb", "bar_panel", isA<engine::ui::Layout>},
        {"GameOverLayer.csb", "videoBtn", isA<engine::ui::Button>},
        {"GameOverLayer.csb", "coinBtn", isA<engine::ui::Button>},
        {"GameOverLayer.csb", "ctneedCoin", isA<engine::ui::Text>},
        {"GameOverLayer.csb", "countdown", isA<engine::ui::Text>},
        {"GameOverLayer.csb", "doubleBtn", isA<engine::ui::Button>},
        {"GameOverLayer.csb", "awardBtn", isA<engine::ui::Button>},
        {"GameOverLayer.csb", "Image_reward_coin", isA<engine::ui::ImageView>},
        {"GameOverLayer.csb", "Text_need_coin", isA<engine::ui::Text>},
        {"BuySkillLayer.csb", "buyBtn", isA<engine::ui::Button>},
        {"BuySkillLayer.csb", "Image_coin", isA<engine::ui::ImageView>},
        {"InputNameLayer.csb", "nameTextField", isA<engine::ui::TextField>},
        {"InputNameLayer.csb", "Text_tip", isA<engine::ui::Text>},
        {"ChooseLoginWayLayer.csb", "bg", isA<engine::ui::ImageView>},
        {"RankLayer.csb", "rank_list", isA<engine::ui::ListView>},
        {"RankLayer.csb", "item", isA<engine::ui::Layout>},
        {"RankLayer.csb", "item_myself", isA<engine::ui::Layout>},
        {"RankLayer.csb", "head_image", isA<engine::ui::ImageView>},
        {"RankLayer.csb", "login_facebook", isA<engine::ui::Button>},
    };
    for (const auto& row : table) {
        // The tree is built afresh for each row, so no lookup depends on an earlier one. A layout
        // that fails to build ends the test, while a wrong widget is reported and the loop goes
        // on.
        engine::RefPtr<Node> root(engine::ui::LayoutLoader::createNode(row.layout));
        ASSERT_NE(root.get(), nullptr) << row.layout;
        EXPECT_TRUE(row.check(root.get(), row.widget)) << row.layout << " " << row.widget;
    }
}

TEST_F(LayoutLoaderTest, ARankRowClonesWithItsFields) {
    engine::RefPtr<Node> root(engine::ui::LayoutLoader::createNode("RankLayer.csb"));
    // Looked up as the base Widget because only clone() is needed here; the concrete class of
    // "item" is checked in the table above.
    auto* item = engine::ui::findWidget<engine::ui::Widget>(root.get(), "item");
    ASSERT_NE(item, nullptr);
    engine::RefPtr<engine::ui::Widget> row(item->clone());
    ASSERT_NE(row.get(), nullptr);
    // The search starts at the clone, not at the loaded tree, so finding these names shows that
    // clone() copied the children as well as the panel itself.
    for (const char* name : {"itembg", "Text_name", "rank_num", "Text_Score", "head_image"}) {
        EXPECT_NE(engine::ui::findNodeByName(row.get(), name), nullptr) << name;
    }
    auto* head = engine::ui::findWidget<engine::ui::ImageView>(row.get(), "head_image");
    ASSERT_NE(head, nullptr);
    // The size is read from the cloned picture, so it must survive cloning. A user's picture is
    // centred at (36.5, 36.5), which is the middle only of a 73 x 73 box.
    EXPECT_EQ(head->getContentSize(), engine::Size(73, 73));
}

} // namespace

namespace {

// The end screen puts the new-best badge in "Image_score" at (the "best" text's x - its width -
// 30, its y + 100): there it must leave the "SCORE" caption readable.
TEST_F(LayoutLoaderTest, TheNewBestBadgeLeavesTheScoreCaptionClear) {
    engine::RefPtr<Node> root(engine::ui::LayoutLoader::createNode("GameOverLayer.csb"));
    ASSERT_NE(root.get(), nullptr);
    Node* best = engine::ui::findNodeByName(root.get(), "best");
    Node* score = engine::ui::findNodeByName(root.get(), "score");
    ASSERT_TRUE(best != nullptr && score != nullptr);
    // The two boxes below are compared as they stand, without conversion, which is only meaningful
    // when both texts' positions are relative to the same parent.
    ASSERT_EQ(best->getParent(), score->getParent());
    // The drawn part of the badge: the frame's trimmed picture, moved by its offset.
    engine::SpriteFrame* badge = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("new07.png");
    // Frame 7 of the "new" animation, found in the cache because SetUp loaded the game atlases.
    ASSERT_NE(badge, nullptr);
    // Repeats the end screen's arithmetic, so a change there has to be made here too. As an
    // example, with "best" at x 300 and 60 wide, the centre is 300 - 60 - 30 = 210 before the trim
    // offset is added.
    const engine::Vec2 centre(best->getPositionX() - best->getContentSize().width - 30 + badge->getOffset().x,
                              best->getPositionY() + 100 + badge->getOffset().y);
    // Uses the trimmed size, not the original one, so transparent margins cut from the picture do
    // not count as overlap.
    const engine::Size drawn = badge->getRect().size;
    // The box extends half the drawn size to each side of the centre, with no scale applied: a
    // badge 80 wide centred at 210 covers x from 170 to 250.
    const engine::Rect badgeBox(centre.x - drawn.width / 2, centre.y - drawn.height / 2, drawn.width, drawn.height);
    const engine::Rect captionBox = score->getBoundingBox();
    EXPECT_FALSE(badgeBox.intersectsRect(captionBox))
        << "badge x " << badgeBox.getMinX() << ".." << badgeBox.getMaxX() << ", y " << badgeBox.getMinY() << ".."
        << badgeBox.getMaxY() << "; caption x " << captionBox.getMinX() << ".." << captionBox.getMaxX() << ", y "
        << captionBox.getMinY() << ".." << captionBox.getMaxY();
}

} // namespace
