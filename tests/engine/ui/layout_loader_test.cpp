/*
 * Loads JSON layouts through the loader and checks the node tree that comes out: names, kinds,
 * properties, touch handling, looked-up texts and cloning. The fixture writes one shared layout
 * and its pictures before each test; a test then loads it by bare file name and reaches the
 * widgets through the find helpers. Failure cases are read from the captured log as well, since a
 * null result alone does not tell which failure occurred. The text lookup belongs to the loader
 * and not to a test, so the test that sets it also removes it.
 */
#include "engine/ui/LayoutLoader.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PictureNode.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "support/ScopedResourceRoot.h"
#include "WidgetFixture.h"

#include <string>
#include <vector>

namespace {

using engine::Vec2;
namespace ui = engine::ui;

// A small rank-board-like layout: nested panels, a list with a row template, a text field inside
// an image, a button with a child sprite, a loose picture file and a missing picture.
const std::string kLayout = std::string(R"({
  "version": 1, "size": [540, 960],
  "root": {"name": "root", "kind": "Node", "children": [
    {"name": "rank_list", "kind": "ListView", "position": [270, 500], "size": [400, 300],
     "itemsMargin": 10, "children": [
       {"name": "item", "kind": "Panel", "size": [400, 80], "children": [
         {"name": "Text_name", "kind": "Text", "text": "nobody", "font": ")") +
                            widgettest::kFont + R"(",
          "fontSize": 20, "position": [10, 40], "anchor": [0, 0.5]},
         {"name": "head_image", "kind": "ImageView", "image": "head.png", "position": [360, 40]}
       ]}
     ]},
    {"name": "Image_name_bg", "kind": "ImageView", "image": "namebg.png", "position": [270, 200],
     "children": [
       {"name": "nameTextField", "kind": "TextField", "placeHolder": "your name", "maxLength": 15,
        "font": ")" + widgettest::kFont +
                            R"(", "position": [100, 25]}
     ]},
    {"name": "skillBtn", "kind": "Button", "normal": "btn.png", "pressed": "missing.png",
     "position": [100, 100], "tag": 5, "z": 2, "children": [
       {"name": "notice", "kind": "Sprite", "image": "on.png", "position": [90, 30]}
     ]},
    {"name": "bar_panel", "kind": "Panel", "position": [0, 800], "size": [540, 100],
     "backgroundColor": [0, 0, 0], "backgroundOpacity": 128, "visible": false}
  ]}
})";

class LayoutLoaderTest : public widgettest::WidgetFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the frames added next and the scene the tests use
        // belong to it.
        WidgetFixture::SetUp();
        // A widget without a "size" in the layout takes its picture's size, so these numbers
        // return in the checks: 100 x 40 for skillBtn, 73 x 73 for head_image. No frame is added
        // for missing.png, and the log check on it depends on that.
        addFrame("btn.png", 100, 40);
        addFrame("head.png", 73, 73);
        addFrame("namebg.png", 300, 50);
        files.write("res/RankLayer.csb", kLayout);
        // "on.png" exists only as a loose file, as the welcome screen's music pictures do.
        ASSERT_TRUE(engine::Image(20, 10, engine::Color4B(0, 255, 0, 255)).saveToFile(files.file("res/on.png")));
        // This file is found but cannot be parsed, whereas Nothing.csb is never written, so the
        // two reach null by different ways.
        files.write("res/Broken.csb", "{ not json");
    }

    // Files are written under res/ but loaded without that prefix, so this root must stay in place
    // while a test loads anything.
    testsupport::ScopedResourceRoot files;
};

TEST_F(LayoutLoaderTest, FindsNestedWidgetsByNameWithTheirKindsAndProperties) {
    // Capturing starts before the load so that messages logged while the widgets are built are
    // there for the missing.png check.
    engine::ScopedLogCapture capture;
    engine::Node* root = ui::LayoutLoader::createNode("RankLayer.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    // The root entry has no size of its own; 540 x 960 comes from the "size" at the top level of
    // the file.
    EXPECT_EQ(root->getContentSize(), engine::Size(540, 960));

    auto* list = ui::findWidget<ui::ListView>(root, "rank_list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 1u) << "a list's children are its items";
    auto* item = ui::findWidget<ui::Layout>(root, "item");
    ASSERT_NE(item, nullptr);
    // The search from the root reaches the very object the list holds as item 0, not a copy.
    EXPECT_EQ(list->getItem(0), item);

    // Two levels below the list, inside the row.
    auto* name = ui::findWidget<ui::Text>(root, "Text_name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "nobody");
    EXPECT_EQ(name->getParent(), item);
    // A search may start at any node; here it covers only the row.
    auto* head = ui::findWidget<ui::ImageView>(item, "head_image");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getContentSize(), engine::Size(73, 73));

    auto* field = ui::findWidget<ui::TextField>(root, "nameTextField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getParent(), ui::findWidgetByName(root, "Image_name_bg"));
    EXPECT_EQ(field->getPlaceHolder(), "your name");
    EXPECT_EQ(field->getMaxLength(), 15);
    EXPECT_TRUE(field->isTouchEnabled());

    auto* skill = ui::findWidget<ui::Button>(root, "skillBtn");
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->getTag(), 5);
    EXPECT_EQ(skill->getLocalZOrder(), 2);
    EXPECT_EQ(skill->getPosition(), Vec2(100, 100));
    EXPECT_EQ(skill->getContentSize(), engine::Size(100, 40));
    // A missing pressed picture costs only that state: the button still exists with its normal
    // picture's size, and the log names the file.
    EXPECT_FALSE(skill->getRendererClicked()->hasFrame());
    EXPECT_TRUE(capture.contains("widget picture not found: missing.png"));

    auto* notice = dynamic_cast<engine::Sprite*>(ui::findNodeByName(skill, "notice"));
    ASSERT_NE(notice, nullptr) << "a Sprite kind is a plain sprite";
    EXPECT_EQ(notice->getContentSize(), engine::Size(20, 10)) << "loose file used when no frame has the name";

    auto* bar = ui::findWidget<ui::Layout>(root, "bar_panel");
    ASSERT_NE(bar, nullptr);
    // Being hidden does not keep a widget from being found by name.
    EXPECT_FALSE(bar->isVisible());
    // The layout gives bar_panel no anchor, so (0, 0) is what a Panel has by default.
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0, 0));
    // The file names no fill type; giving a background colour is enough to make it solid.
    EXPECT_EQ(bar->getBackGroundColorType(), ui::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(bar->getBackGroundColorOpacity(), 128);
}

TEST_F(LayoutLoaderTest, LoadedButtonsTakeTouches) {
    engine::Node* root = ui::LayoutLoader::createNode("RankLayer.csb");
    ASSERT_NE(root, nullptr);
    // The tap is dispatched to what is in the scene, so the loaded tree has to be attached before
    // it.
    scene->addChild(root);
    int clicks = 0;
    ui::findWidget<ui::Button>(root, "skillBtn")->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    tap(Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutLoaderTest, MissingOrBrokenFilesAndWrongLookupsGiveNull) {
    engine::ScopedLogCapture capture;
    EXPECT_EQ(ui::LayoutLoader::createNode("Nothing.csb"), nullptr);
    EXPECT_EQ(ui::LayoutLoader::createNode("Broken.csb"), nullptr);
    // Only the start of the message is matched, so the reason given after the file name can change
    // freely.
    EXPECT_TRUE(capture.contains("layout Nothing.csb"));
    EXPECT_TRUE(capture.contains("layout Broken.csb"));

    engine::Node* root = ui::LayoutLoader::createNode("RankLayer.csb");
    ASSERT_NE(root, nullptr);
    // Text_name exists but is a Text. That also gives null, and only the log separates a wrong
    // kind from an absent name.
    EXPECT_EQ(ui::findWidget<ui::Button>(root, "Text_name"), nullptr);
    EXPECT_TRUE(capture.contains("\"Text_name\" is not of the kind"));
    EXPECT_EQ(ui::findWidget<ui::Button>(root, "absent"), nullptr);
    EXPECT_TRUE(capture.contains("no widget named \"absent\""));
}

TEST_F(LayoutLoaderTest, TextsNamingAMessageShowTheLookupsTextAndTheWrittenOneWithoutIt) {
    // Three cases: a key the lookup knows, a key it lacks, and a text with no key at all.
    files.write("res/Titles.csb", std::string(R"({"version": 1, "size": [540, 960], "root": {"name": "root", "kind": "Node",
      "children": [
        {"name": "found", "kind": "Text", "text": "GAME OVER", "textKey": "GAME_OVER", "font": ")") +
                                      widgettest::kFont + R"(", "fontSize": 20},
        {"name": "missing", "kind": "Text", "text": "BEST", "textKey": "NO_SUCH_MESSAGE", "font": ")" +
                                      widgettest::kFont +
                                      R"(", "fontSize": 20},
        {"name": "plain", "kind": "Text", "text": "SCORE", "font": ")" +
                                      widgettest::kFont + R"(", "fontSize": 20}
      ]}})");
    std::vector<std::string> asked;
    // A message table of one message, as the game's lookup reads it: a key it lacks gives the
    // written text back.
    ui::LayoutLoader::setTextLookup([&asked](const std::string& key, const std::string& written) {
        // Keys are recorded in the order asked, which lets the final check cover order and repeats
        // too.
        asked.push_back(key);
        return key == "GAME_OVER" ? std::string("OVER IN ANOTHER LANGUAGE") : written;
    });
    struct Case {
        const char* widget;
        const char* shown;
    };
    const Case cases[] = {{"found", "OVER IN ANOTHER LANGUAGE"}, {"missing", "BEST"}, {"plain", "SCORE"}};
    engine::Node* root = ui::LayoutLoader::createNode("Titles.csb");
    // The lookup holds a reference to the local vector, so it is removed before the first
    // assertion that could leave the test early; otherwise later loads would call into a dead
    // object.
    ui::LayoutLoader::setTextLookup(nullptr);
    ASSERT_NE(root, nullptr);
    for (const Case& c : cases) {
        ui::Text* text = ui::findWidget<ui::Text>(root, c.widget);
        ASSERT_NE(text, nullptr) << c.widget;
        // The lookup is already gone here, so a translated string shows that the text was settled
        // during the load.
        EXPECT_EQ(text->getString(), c.shown) << c.widget;
    }
    // Only the texts that name a message ask for one.
    EXPECT_EQ(asked, (std::vector<std::string>{"GAME_OVER", "NO_SUCH_MESSAGE"}));

    // Without a lookup (no message table yet) the written texts show.
    root = ui::LayoutLoader::createNode("Titles.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ui::findWidget<ui::Text>(root, "found")->getString(), "GAME OVER");
}

TEST_F(LayoutLoaderTest, ClonedRowsAreIndependentCopies) {
    engine::Node* root = ui::LayoutLoader::createNode("RankLayer.csb");
    ASSERT_NE(root, nullptr);
    auto* list = ui::findWidget<ui::ListView>(root, "rank_list");
    auto* item = ui::findWidget<ui::Layout>(root, "item");
    ASSERT_NE(item, nullptr);
    // The template stays in the list as item 0, so the clone made at step i becomes item i + 1:
    // three clones give four items, and item 3 reads "player 2".
    for (int i = 0; i < 3; ++i) {
        ui::Widget* row = item->clone();
        ASSERT_NE(row, nullptr);
        // The search starts at the clone, so the template's label of the same name is not the one
        // changed.
        ui::findWidget<ui::Text>(row, "Text_name")->setString("player " + std::to_string(i));
        list->pushBackCustomItem(row);
    }
    ASSERT_EQ(list->getItems().size(), 4u);
    // The template keeps its written text, which it would lose if clones shared their children
    // with it.
    EXPECT_EQ(ui::findWidget<ui::Text>(item, "Text_name")->getString(), "nobody");
    auto* third = ui::findWidget<ui::Text>(list->getItem(3), "Text_name");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getString(), "player 2");
    EXPECT_EQ(third->getPosition(), Vec2(10, 40));
    auto* head = ui::findWidget<ui::ImageView>(list->getItem(3), "head_image");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getContentSize(), engine::Size(73, 73));
    // Equal size could also come from a shared child; comparing pointers proves the picture was
    // cloned along with its row.
    EXPECT_NE(head, ui::findWidget<ui::ImageView>(item, "head_image"));
}

} // namespace
