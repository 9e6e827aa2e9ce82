/*
 * Feeds JSON texts to parseLayout and checks the description tree that comes back, without
 * building a widget. One long text covers the keys and the nesting; shorter ones cover wrong
 * types, broken documents, an unknown kind and extreme depth. Bad input takes one of two paths: a
 * document that cannot be used at all clears the valid flag, while a mistake inside a usable one
 * costs just that key or branch. The tests for bad input open a log capture before they parse,
 * because the messages are part of what they check.
 */
#include "engine/ui/LayoutDescription.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::WidgetKind;

// Values such as opacity 100 and tag 7 differ from the defaults 255 and -1, so a key that was
// skipped would be noticed.
constexpr const char* kGameOverLike = R"({
  "version": 1,
  "size": [540, 960],
  "root": {
    "name": "root", "kind": "Node",
    "children": [
      {"name": "continuePanel", "kind": "Panel", "position": [270, 480], "size": [400, 300],
       "backgroundColor": [10, 20, 30], "backgroundOpacity": 200, "clipping": true,
       "children": [
         {"name": "videoBtn", "kind": "Button", "normal": "btn.png", "pressed": "btnp.png",
          "disabled": "graybtn.png", "title": "Video", "titleSize": 30, "titleColor": [1, 2, 3],
          "scale9": true, "capInsets": [4, 5, 6, 7], "enabled": false, "tag": 7, "z": 3},
         {"name": "countdown", "kind": "Text", "text": "5", "fontSize": 40,
          "textColor": [255, 0, 0, 128], "hAlign": "right", "vAlign": "bottom",
          "outlineColor": [0, 0, 255], "outlineSize": 2, "size": [100, 50]}
       ]},
      {"name": "rank_list", "kind": "ListView", "direction": "horizontal", "itemsMargin": 4,
       "bounce": true, "anchor": [0, 1], "scale": [2, 0.5], "rotation": 90, "opacity": 100,
       "visible": false, "color": [9, 8, 7]},
      {"name": "nameTextField", "kind": "TextField", "placeHolder": "name", "maxLength": 15,
       "scale": 3}
    ]
  }
})";

TEST(LayoutDescriptionTest, ReadsEveryKindWithItsKeysAndNesting) {
    const engine::LayoutDescription layout = engine::parseLayout(kGameOverLike, "test.csb");
    ASSERT_TRUE(layout.valid);
    EXPECT_EQ(layout.size, engine::Size(540, 960));
    EXPECT_EQ(layout.root.anchor, engine::Vec2(0, 0)) << "Node anchors at its corner";

    const auto* panel = layout.root.findByName("continuePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->kind, WidgetKind::Panel);
    // The text gives no anchor here: a panel falls back to its corner, while the button below
    // falls back to its centre.
    EXPECT_EQ(panel->anchor, engine::Vec2(0, 0));
    EXPECT_EQ(panel->size, engine::Size(400, 300));
    EXPECT_EQ(panel->backgroundColor, engine::Color3B(10, 20, 30));
    EXPECT_EQ(panel->backgroundOpacity, 200);
    EXPECT_TRUE(panel->clipping);
    // No widget in the text has a key for touches, so these flags show the default of the kind:
    // off for a panel, on for a button and a list.
    EXPECT_FALSE(panel->touchEnabled);

    const auto* button = layout.root.findByName("videoBtn");
    ASSERT_NE(button, nullptr) << "found below its panel";
    EXPECT_EQ(button->kind, WidgetKind::Button);
    EXPECT_EQ(button->anchor, engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(button->normal, "btn.png");
    EXPECT_EQ(button->pressed, "btnp.png");
    EXPECT_EQ(button->disabled, "graybtn.png");
    EXPECT_EQ(button->title, "Video");
    EXPECT_FLOAT_EQ(button->titleSize, 30);
    EXPECT_EQ(button->titleColor, engine::Color3B(1, 2, 3));
    EXPECT_TRUE(button->scale9);
    ASSERT_TRUE(button->capInsets.has_value());
    EXPECT_EQ(*button->capInsets, engine::Rect(4, 5, 6, 7));
    EXPECT_FALSE(button->enabled);
    EXPECT_TRUE(button->touchEnabled) << "buttons take touches unless told otherwise";
    EXPECT_EQ(button->tag, 7);
    EXPECT_EQ(button->z, 3);

    const auto* text = layout.root.findByName("countdown");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "5");
    // The text names no font, so this is the parser's default.
    EXPECT_EQ(text->font, "fonts/myfonts.TTF");
    EXPECT_FLOAT_EQ(text->fontSize, 40);
    EXPECT_EQ(text->textColor, engine::Color4B(255, 0, 0, 128));
    EXPECT_EQ(text->hAlign, engine::TextHAlign::Right);
    EXPECT_EQ(text->vAlign, engine::TextVAlign::Bottom);
    // Three numbers leave alpha at 255; textColor above gave a fourth, 128.
    EXPECT_EQ(text->outlineColor, engine::Color4B(0, 0, 255, 255));
    EXPECT_EQ(text->outlineSize, 2);

    const auto* list = layout.root.findByName("rank_list");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->horizontal);
    EXPECT_FLOAT_EQ(list->itemsMargin, 4);
    EXPECT_TRUE(list->bounce);
    EXPECT_TRUE(list->touchEnabled);
    EXPECT_EQ(list->anchor, engine::Vec2(0, 1));
    EXPECT_EQ(list->scale, engine::Vec2(2, 0.5f));
    EXPECT_FLOAT_EQ(list->rotation, 90);
    EXPECT_EQ(list->opacity, 100);
    EXPECT_FALSE(list->visible);
    EXPECT_EQ(list->color, engine::Color3B(9, 8, 7));

    const auto* field = layout.root.findByName("nameTextField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeHolder, "name");
    EXPECT_EQ(field->maxLength, 15);
    // A single number scales both axes; the list above used the pair [2, 0.5].
    EXPECT_EQ(field->scale, engine::Vec2(3, 3));
    // A missing size stays an empty optional, so it can be told from a size of zero.
    EXPECT_FALSE(field->size.has_value());

    EXPECT_EQ(layout.root.findByName("absent"), nullptr);
}

TEST(LayoutDescriptionTest, WrongTypesAreLoggedWithTheWidgetNameAndKeepDefaults) {
    engine::ScopedLogCapture capture;
    // Seven known keys carry a value that cannot be used. Among them, the scale array has one
    // number, the tag has a fraction, visible is a number and no boolean, hAlign is not one of the
    // accepted words, and children is an object instead of an array.
    const auto layout = engine::parseLayout(R"({"root": {"name": "box", "kind": "Sprite",
        "position": "left", "opacity": "full", "scale": [1], "tag": 1.5, "visible": 0,
        "hAlign": "middle", "children": {}, "unknownKey": [1, 2]}})",
                                            "bad.csb");
    ASSERT_TRUE(layout.valid);
    const auto& box = layout.root;
    EXPECT_EQ(box.kind, WidgetKind::Sprite);
    EXPECT_EQ(box.position, engine::Vec2(0, 0));
    EXPECT_EQ(box.opacity, 255);
    EXPECT_EQ(box.scale, engine::Vec2(1, 1));
    EXPECT_EQ(box.tag, -1);
    EXPECT_TRUE(box.visible);
    EXPECT_EQ(box.hAlign, engine::TextHAlign::Left);
    EXPECT_TRUE(box.children.empty());
    for (const char* key : {"\"position\"", "\"opacity\"", "\"scale\"", "\"tag\"", "\"visible\"",
                            "\"hAlign\"", "\"children\""}) {
        EXPECT_TRUE(capture.contains(std::string("widget \"box\": ") + key)) << key;
    }
    // A key the parser does not know is skipped without a message, unlike a known key with a wrong
    // value.
    EXPECT_FALSE(capture.contains("unknownKey"));
}

TEST(LayoutDescriptionTest, BrokenDocumentsLoadAsNothing) {
    // In order: no text, an object left open, an array at the top, a root that is no object, no
    // root at all, and text after a complete document.
    const char* broken[] = {"", "{", "[1, 2]", R"({"root": 3})", R"({"size": [1, 2]})",
                            "{\"root\": {}} trailing"};
    for (const char* text : broken) {
        // Each text gets a fresh capture, so a message from an earlier one cannot satisfy the
        // check.
        engine::ScopedLogCapture capture;
        EXPECT_FALSE(engine::parseLayout(text, "broken.csb").valid) << text;
        EXPECT_TRUE(capture.contains("layout broken.csb")) << text;
    }
}

TEST(LayoutDescriptionTest, UnknownKindBecomesANodeAndKeepsItsChildren) {
    engine::ScopedLogCapture capture;
    const auto layout = engine::parseLayout(
        R"({"root": {"name": "odd", "kind": "Slider", "children": [{"name": "inner", "kind": "Text"}]}})",
        "odd.csb");
    ASSERT_TRUE(layout.valid);
    EXPECT_EQ(layout.root.kind, WidgetKind::Node);
    EXPECT_NE(layout.root.findByName("inner"), nullptr);
    EXPECT_TRUE(capture.contains("unknown kind \"Slider\""));
}

TEST(LayoutDescriptionTest, VeryDeepTreesAreCutInsteadOfExhaustingTheStack) {
    std::string json = "{\"root\": ";
    const int depth = 5000;
    // Each turn opens one object and its children array, and the second loop closes as many, which
    // puts the deepest node 5000 levels below the root.
    for (int i = 0; i < depth; ++i) json += "{\"kind\": \"Node\", \"children\": [";
    json += "{\"kind\": \"Node\", \"name\": \"deepest\"}";
    for (int i = 0; i < depth; ++i) json += "]}";
    json += "}";
    engine::ScopedLogCapture capture;
    const auto layout = engine::parseLayout(json, "deep.csb");
    ASSERT_TRUE(layout.valid);
    // The document still counts as valid: the branch beyond the limit is dropped with a log
    // message, and the part above it loads.
    EXPECT_EQ(layout.root.findByName("deepest"), nullptr);
    EXPECT_TRUE(capture.contains("nested deeper than"));
}

} // namespace
